#pragma once
// The state of a pull-to-refresh list, shared by the page, its list widget and its paging
// controller: the header (pull down to refresh) and the footer (pull up to load more) move
// independently. Plain and header-only on purpose, so paging controllers in any folder can
// drive it; hold it through RefreshControllerPtr so the list and the page may go in any order.
#include <functional>
#include <map>
#include <memory>

enum class RefreshHeaderState { Idle, Refreshing, Completed, Failed };
enum class RefreshFooterState { Idle, Loading, NoMoreData, Failed };

class RefreshController {
public:
    using Listener = std::function<void()>;

    RefreshHeaderState headerState() const { return _header; }
    RefreshFooterState footerState() const { return _footer; }

    // The six moves of the paging controllers.
    void refreshCompleted() { setHeader(RefreshHeaderState::Completed); }
    void refreshFailed() { setHeader(RefreshHeaderState::Failed); }
    void loadComplete() { setFooter(RefreshFooterState::Idle); }
    void loadFailed() { setFooter(RefreshFooterState::Failed); }
    void loadNoData() { setFooter(RefreshFooterState::NoMoreData); }
    void resetNoData() { setFooter(RefreshFooterState::Idle); }

    // A page asks for a refresh as if the user had pulled down: the header shows
    // refreshing and the list's refresh action runs.
    void callRefresh()
    {
        setHeader(RefreshHeaderState::Refreshing);
        if (_refreshRequested)
            _refreshRequested();
    }
    // Entered by the list widget when the user pulls.
    void startRefresh() { setHeader(RefreshHeaderState::Refreshing); }
    void startLoad() { setFooter(RefreshFooterState::Loading); }

    // The list widget registers what callRefresh runs.
    void setRefreshRequestedHandler(Listener handler) { _refreshRequested = std::move(handler); }

    int addListener(Listener listener)
    {
        const int id = ++_nextId;
        _listeners.emplace(id, std::move(listener));
        return id;
    }
    void removeListener(int id) { _listeners.erase(id); }

private:
    void setHeader(RefreshHeaderState s)
    {
        if (_header == s)
            return;
        _header = s;
        notify();
    }
    void setFooter(RefreshFooterState s)
    {
        if (_footer == s)
            return;
        _footer = s;
        notify();
    }
    void notify()
    {
        // Copy first: a listener may remove itself or others.
        const auto listeners = _listeners;
        for (const auto& [id, fn] : listeners) {
            if (_listeners.count(id) && fn)
                fn();
        }
    }

    RefreshHeaderState _header = RefreshHeaderState::Idle;
    RefreshFooterState _footer = RefreshFooterState::Idle;
    std::map<int, Listener> _listeners;
    Listener _refreshRequested;
    int _nextId = 0;
};

using RefreshControllerPtr = std::shared_ptr<RefreshController>;
