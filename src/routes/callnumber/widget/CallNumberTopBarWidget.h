#pragma once
// The call-number page's bar: seven order tabs at the left and the two take-meal status tabs
// at the right, on a dark rounded bar. A tap calls back even on the tab already selected;
// the owner sets the new tabs through setTabs.
#include <QWidget>

#include <functional>
#include <vector>

class TapArea;

class CallNumberTopBarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOrderTabCount = 7;
    // The label keys of the order tabs 0 to 6.
    static const char* orderTabKey(int index);

    CallNumberTopBarWidget(int orderTab, int statusTab, std::function<void(int)> onOrderTab,
                           std::function<void(int)> onStatusTab, QWidget* parent = nullptr);

    void setTabs(int orderTab, int statusTab);
    void onTabChanged(int index);
    void onTakeMealStatusChanged(int status);

    // One tab, 134 by 60 with a label of 26: white with dark text when selected, else clear
    // with light text. The kitchen display's menu draws its tabs with it too.
    static TapArea* buildTopBarItemWidget(std::function<void()> onTap, int index, const QString& label,
                                          QWidget* parent = nullptr);
    // Sizes a tab for its label at a design text size: one line in a tab as wide as the label
    // needs; a label of several words too long for the tab on two lines, a size smaller.
    static void fitTopBarItem(TapArea* item, int textSize);
    static constexpr int kTabTextSize = 26;
    static void styleTopBarItem(TapArea* item, bool selected);
    // A status tab: filled with the accent blue when selected; light text either way.
    static void styleStatusItem(TapArea* item, bool selected);

private:
    std::function<void(int)> _onOrderTab;
    std::function<void(int)> _onStatusTab;
    std::vector<TapArea*> _orderItems;
    std::vector<TapArea*> _statusItems;
};
