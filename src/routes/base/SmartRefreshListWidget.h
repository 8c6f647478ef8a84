#pragma once
// The pull-to-refresh list of every paged screen. Pulling down past the header's height
// (mouse drag, touch, or the wheel at the top) refreshes; pulling up past the footer's
// height (or the wheel at the bottom) loads the next page. The header and footer show the
// states of the shared RefreshController. Put it directly in a row or column: it expands.
#include "routes/base/RefreshController.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CommonTextLabel;
class CustomActivityIndicator;
class QScrollArea;
class QTimer;
class QVBoxLayout;

struct SmartRefreshListOptions {
    QWidget* header = nullptr; // absent: the default header
    QWidget* footer = nullptr; // absent: the default footer
    // Replaces the footer's no-more-data text; empty leaves that state blank.
    std::optional<QString> bodyText;
};

class SmartRefreshListWidget : public QWidget {
    Q_OBJECT
public:
    SmartRefreshListWidget(RefreshControllerPtr controller, std::function<void()> onLoad,
                           std::function<void()> onRefresh, QWidget* listView,
                           const SmartRefreshListOptions& options = {}, QWidget* parent = nullptr);
    ~SmartRefreshListWidget() override;

    QScrollArea* scrollArea() const { return _scroll; }
    QWidget* listView() const { return _listView; }
    // Texts shown now by the default header and footer (empty while a spinner shows).
    QString headerText() const;
    QString footerText() const;
    bool headerShown() const;
    bool footerSpinnerShown() const;

    static constexpr int kHeaderHeight = 60; // logical pixels
    static constexpr int kFooterHeight = 60;
    static constexpr int kFooterBoxHeight = 55;

signals:
    // A press on the list became a drag: the person scrolls it.
    void draggedByHand();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pull-down header (collapsed until a pull or a refresh) and the footer at the list's end.
    QWidget* buildHeader();
    QWidget* buildFooter(QWidget* content);
    void watch(QObject* object);
    void pressAt(double globalY);
    void moveTo(double globalY);
    void release();
    void wheel(int deltaY);
    void startRefresh();
    void startLoad();
    void refreshView();

    RefreshControllerPtr _controller;
    std::function<void()> _onLoad;
    std::function<void()> _onRefresh;
    QPointer<QWidget> _listView;
    SmartRefreshListOptions _options;
    int _listenerId = 0;

    QScrollArea* _scroll = nullptr;
    QWidget* _headerSlot = nullptr;
    QWidget* _defaultHeader = nullptr;
    CustomActivityIndicator* _headerSpinner = nullptr;
    CommonTextLabel* _headerLabel = nullptr;
    QWidget* _footerSlot = nullptr;
    CustomActivityIndicator* _footerSpinner = nullptr;
    CommonTextLabel* _footerLabel = nullptr;
    QTimer* _headerLinger = nullptr;
    QTimer* _wheelSettle = nullptr;

    bool _pressed = false;
    bool _dragging = false;
    double _pressY = 0;
    int _pressScroll = 0;
    double _pullDown = 0;
    double _pullUp = 0;
    bool _lingering = false;
    RefreshHeaderState _lastHeader = RefreshHeaderState::Idle;
};
