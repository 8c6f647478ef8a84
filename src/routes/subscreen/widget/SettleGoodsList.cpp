/*
 * Keeps two vectors in step: the row widgets and the line each one shows. A new cart first trims
 * or grows both to the new length, then sets the rows whose line differs.
 */
#include "routes/subscreen/widget/SettleGoodsList.h"

#include "routes/subscreen/widget/SettleGoodsRow.h"

#include <QVBoxLayout>

namespace {

// Compares the fields that SettleGoodsRow::setLine uses. A field newly shown there must be added
// here too, or its change would be skipped.
bool sameGoodsLine(const SettleOrderGoodsInfo& a, const SettleOrderGoodsInfo& b)
{
    return a.name == b.name && a.price == b.price && a.count == b.count && a.totalPrice == b.totalPrice
        && a.type == b.type && a.imageUrl == b.imageUrl;
}

} // namespace

SettleGoodsList::SettleGoodsList(const SettleInfoLook& look, QWidget* parent)
    : QScrollArea(parent)
    , _look(look)
    , _body(new QWidget)
    , _column(new QVBoxLayout(_body))
{
    setObjectName(QStringLiteral("goodsList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    _body->setAutoFillBackground(false);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    // The stretch stays last and holds the rows at the top; new rows are inserted before it.
    _column->addStretch(1);
    setWidget(_body);
}

void SettleGoodsList::setLines(const std::vector<SettleOrderGoodsInfo>& lines)
{
    while (_rows.size() > lines.size()) {
        SettleGoodsRow* row = _rows.back();
        _rows.pop_back();
        _shown.pop_back();
        _column->removeWidget(row);
        row->deleteLater();
    }
    while (_rows.size() < lines.size()) {
        auto* row = new SettleGoodsRow(_look, _body);
        _column->insertWidget(int(_rows.size()), row);
        _rows.push_back(row);
        // No shown line yet, so the loop below is sure to fill the new row.
        _shown.push_back(std::nullopt);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only a changed line is formatted and set again.
        if (_shown[i] && sameGoodsLine(*_shown[i], lines[i]))
            continue;
        // When A leaves a cart of A, B and C, the third row goes and the first two are set to B
        // and C.
        _rows[i]->setLine(lines[i]);
        _shown[i] = lines[i];
    }
}

#include "moc_SettleGoodsList.cpp"
