#pragma once
// Builders of the goods choice screens: the selectable goods card with its choice frame,
// the category chips of a dark bar and of a light row, and the six-segment bar of a
// table's used time.
#include "models/GoodsModel.h"

#include <functional>

class QWidget;

class GoodsSearchWidgetHandler {
public:
    // A white card (175 high): name, then the price with two decimals; framed when selected.
    static QWidget* buildGoodsItemWidget(const GoodsBean& goods, bool selected, std::function<void()> onTap,
                                         std::function<void()> onLongPress);
    // The frame laid over a selected card: a primary border and a ticked corner.
    static QWidget* buildGoodsChoiceOverLayer(QWidget* parent = nullptr);
    // A chip of a dark bar: white ground when selected, else white text only.
    static QWidget* buildOneLevelItemWidget(const GoodsCategoryBean& category, bool selected,
                                            std::function<void()> onTap);
    // A chip of a light row: primary ground when selected, else light grey.
    static QWidget* buildSecondLevelItemWidget(const GoodsCategoryBean& category, bool selected,
                                               std::function<void()> onTap);
    // Six segments lit from the left by the share of time used.
    static QWidget* buildDeskUsedTimeProgressBar(double ratio);

    // How many segments a ratio lights: one per threshold it is strictly above.
    static int litSegments(double ratio);
};
