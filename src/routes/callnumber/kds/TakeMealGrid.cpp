/*
 * Positions its labels by hand instead of through a layout. setCodes throws away the old labels
 * and makes new ones, then place sets their geometry, as it does again on each resize. The height
 * follows from the width, the number of rows and the ratio.
 */
#include "routes/callnumber/kds/TakeMealGrid.h"

#include "widgets/SizeAdapter.h"

#include <QLabel>

// Fewer than one column becomes one, because the code divides by the column count. The ratio is a
// divisor too and must be above zero.
TakeMealGrid::TakeMealGrid(int columns, double ratio, QWidget* parent)
    : QWidget(parent)
    , _columns(std::max(1, columns))
    , _ratio(ratio)
{
}

void TakeMealGrid::setCodes(const QStringList& codes)
{
    _codes = codes;
    for (QLabel* cell : _cells)
        delete cell;
    _cells.clear();
    for (int i = 0; i < codes.size(); ++i) {
        auto* cell = new QLabel(codes[i], this);
        cell->setObjectName(QStringLiteral("takeMealCell"));
        cell->setAlignment(Qt::AlignCenter);
        const int row = i / _columns;
        const bool striped = row % 2 == 0;
        const bool first = i % _columns == 0;
        const bool last = i % _columns == _columns - 1;
        cell->setProperty("gridRow", row);
        cell->setProperty("striped", striped);
        const int radius = SizeAdapter::w(12);
        cell->setStyleSheet(
            QStringLiteral("QLabel { color: white; font-size: %1px; background: %2; "
                           "border-top-left-radius: %3px; border-bottom-left-radius: %3px; "
                           "border-top-right-radius: %4px; border-bottom-right-radius: %4px; }")
                .arg(SizeAdapter::w(44))
                .arg(striped ? QStringLiteral("rgba(255, 255, 255, 20)") : QStringLiteral("transparent"))
                .arg(first ? radius : 0)
                .arg(last ? radius : 0));
        // A child added to a parent that is already visible stays hidden until it is shown.
        cell->show();
        _cells.push_back(cell);
    }
    // The row count may have changed, so the parent layout has to ask for the size again.
    updateGeometry();
    place();
}

int TakeMealGrid::heightForWidth(int width) const
{
    // Rounds up so a part-filled row counts: 5 codes in 2 columns give (5 + 1) / 2 = 3 rows. At
    // width 700 and ratio 3.5 a cell is 350 by 100, so the height is 300.
    const int rows = (int(_codes.size()) + _columns - 1) / _columns;
    return int(rows * (double(width) / _columns / _ratio));
}

QSize TakeMealGrid::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

void TakeMealGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void TakeMealGrid::place()
{
    const double cellWidth = double(width()) / _columns;
    const double cellHeight = cellWidth / _ratio;
    // Offsets are cut to whole pixels from the exact product, so rounding does not add up across
    // the columns.
    for (int i = 0; i < int(_cells.size()); ++i)
        _cells[size_t(i)]->setGeometry(int((i % _columns) * cellWidth), int((i / _columns) * cellHeight),
                                       int(cellWidth), int(cellHeight));
    // Holds the full height as a minimum, so a surrounding scroll area scrolls the rows instead of
    // squeezing them.
    setMinimumHeight(heightForWidth(width()));
}

#include "moc_TakeMealGrid.cpp"
