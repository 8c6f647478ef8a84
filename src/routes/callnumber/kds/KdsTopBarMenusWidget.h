#pragma once
// The kitchen display's eight order tabs (all, takeout, self-pickup, dine-in, scan to order,
// till orders, table orders, completed), drawn with the call-number page's tab item. The bar
// takes the room the header leaves; where the tabs of a long language need more, their labels
// go a size smaller until they fit side by side.
#include <QWidget>

#include <functional>
#include <vector>

class TapArea;

class KdsTopBarMenusWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabCount = 8;

    KdsTopBarMenusWidget(int tabIndex, std::function<void(int)> tabChangedCallback, QWidget* parent = nullptr);

    void setTabIndex(int tabIndex);
    void onTabChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTabs();

    std::function<void(int)> _tabChangedCallback;
    std::vector<TapArea*> _items;
};
