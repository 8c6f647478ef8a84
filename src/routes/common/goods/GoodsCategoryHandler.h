#pragma once
// The two-level goods categories of one goods list: every category in load order, the
// first-level ones, the children of the current first-level category, and the current
// first-level and second-level category. It draws the tabs of the dark category bar and
// the chips of the second-level panel; a tap changes the selection here and then calls the
// page back.
#include "models/GoodsModel.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

class GoodsCategoryHandler {
public:
    // The id the goods query uses for goods without category.
    static constexpr qint64 kUncategorizedId = -1;

    // The server's tree as one flat list: each kept first-level node (level 1) followed by
    // its children (level 2), then the uncategorised entry. A node whose id and parent id
    // are both 0 is dropped with its children; an empty tree gives an empty list.
    static std::vector<GoodsCategoryBean> flattenTree(const std::vector<GoodsCategoryBean>& tree,
                                                      const QString& uncategorizedName);

    void add(GoodsCategoryBean category) { categoryBeans.push_back(std::move(category)); }
    // Empties all categories and the first-level list; the children and the current
    // entries stay.
    void clear();
    // Rebuilds the first-level list and the children, making the first category current.
    void filter();
    // Rebuilds the children of the current first-level category.
    void updateChildBeans();

    int getOneLevelCount() const { return int(oneLevelBeans.size()); }
    int getSecondLevelCount() const { return int(childBeans.size()); }

    std::optional<qint64> currentId() const;
    std::optional<qint64> currentChildId() const;
    int currentIndex() const { return _current; }
    int currentChildIndex() const { return _currentChild; }

    // A tap on first-level tab index: makes it current (a new category clears the
    // second-level choice and runs onSelect), then runs onToggle on every tap.
    void tapOneLevel(int index, const std::function<void()>& onSelect, const std::function<void()>& onToggle);
    // A tap on chip index: makes it current (running onSelect when it changed), then runs
    // onClose on every tap.
    void tapSecondLevel(int index, const std::function<void()>& onSelect, const std::function<void()>& onClose);

    // Makes a category current and clears the second-level choice, on every call (the chip
    // bar of the table search by goods).
    void selectOneLevel(int index);
    void selectSecondLevel(int index);

    // The first-level tab (160 x 80 on the dark bar) and the second-level chip (150 x 64).
    QWidget* buildOneLevelItemWidget(int index, std::function<void()> onSelect, std::function<void()> onToggle);
    QWidget* buildSecondLevelItemWidget(int index, std::function<void()> onSelect, std::function<void()> onClose);
    // Sets a tab built here to the current selection (underline, arrow); false when it is not
    // the tab of that category.
    bool updateOneLevelItemWidget(QWidget* tab, int index) const;

    std::vector<GoodsCategoryBean> categoryBeans;
    std::vector<GoodsCategoryBean> oneLevelBeans;
    std::vector<GoodsCategoryBean> childBeans;

private:
    // Positions in oneLevelBeans and childBeans; -1 for none. The lists are copies made on
    // each filter, so positions stay valid until the next rebuild.
    int _current = -1;
    int _currentChild = -1;
    std::optional<qint64> _currentChildId;
};
