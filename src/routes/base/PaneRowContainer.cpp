/*
 * Arranges panes in a flex row and fills the whole widget behind them, so the colour shows in the
 * padding and gaps.
 */
#include "routes/base/PaneRowContainer.h"

#include "widgets/CommonPadding.h"
#include "widgets/FlexRowLayout.h"

#include <QPainter>

PaneRowContainer::PaneRowContainer(QWidget* parent) : QWidget(parent) { }

void PaneRowContainer::addPanes(std::initializer_list<std::pair<QWidget*, int>> panes)
{
    auto* row = new FlexRowLayout(this);
    CommonPadding::leftTopRightBottom(0, 8, 8, 8).applyTo(row);
    bool first = true;
    for (const auto& [pane, shares] : panes) {
        // The gap goes before each pane but the first: three panes get two gaps and none at the
        // edges.
        if (!first)
            row->addGap(16);
        first = false;
        row->addFlex(pane, shares);
    }
}

void PaneRowContainer::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0xFF232433));
}

#include "moc_PaneRowContainer.cpp"
