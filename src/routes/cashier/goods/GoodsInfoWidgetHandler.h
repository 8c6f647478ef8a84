#pragma once
// The three sections of the goods line editor's body: specifications, practices and
// add-ons. Each builder reads and changes the groups it is given and calls back after a
// choice; the caller rebuilds the body.
#include "models/CashierModel.h"
#include "models/GoodsModel.h"

#include <functional>
#include <vector>

class QWidget;

class GoodsInfoWidgetHandler {
public:
    // Design width of the area right of a group's caption, where the tiles stand.
    static constexpr double kCaptionWidth = 150;

    // One row per group; a tap makes its value the group's only choice, then calls onChoice.
    // Null when there are no groups.
    static QWidget* buildMoreSpecInfo(std::function<void()> onChoice, std::vector<SpecGroup>& groups,
                                      double designWidth);
    static void onMoreSpecClicked(std::size_t index, std::vector<Spec>& values);

    // Keeps the offered values of each group and chooses its default once (not for a line
    // reloaded in the table cart). Runs at every build.
    static void preparePracticeGroups(bool isQueryGoodsInfo, std::vector<PracticeBean>& groups);
    static QWidget* buildPracticeWidget(bool isQueryGoodsInfo, std::function<void()> rebuild,
                                        std::vector<PracticeBean>& groups, double designWidth);

    static QWidget* buildAssociatedGoodsInfo(std::vector<AssociatedBean>& groups, std::function<void()> rebuild,
                                             double designWidth);
    // True when a single-choice group (type 1) holds a value with the same local id.
    static bool checkSingleSelect(const std::vector<AssociatedBean>& groups, const AssociatedGoodsBean& value);

    // The actions of an add-on tile and of its keys.
    static void onAssociatedTapped(std::vector<AssociatedBean>& groups, std::size_t group, std::size_t value);
    static void onAssociatedAdd(std::vector<AssociatedBean>& groups, std::size_t group, std::size_t value);
    static void onAssociatedReduce(std::vector<AssociatedBean>& groups, std::size_t group, std::size_t value);
};
