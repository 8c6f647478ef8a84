#include "routes/subscreen/widget/SettleGoodsList.h"

#include "routes/subscreen/widget/SettleGoodsRow.h"

#include <QVBoxLayout>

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
    _column->addStretch(1);
    setWidget(_body);
}

void SettleGoodsList::setLines(const std::vector<SettleOrderGoodsInfo>& lines)
{
    while (_rows.size() > lines.size()) {
        SettleGoodsRow* row = _rows.back();
        _rows.pop_back();
        _column->removeWidget(row);
        row->deleteLater();
    }
    while (_rows.size() < lines.size()) {
        auto* row = new SettleGoodsRow(_look, _body);
        _column->insertWidget(int(_rows.size()), row);
        _rows.push_back(row);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        _rows[i]->setLine(lines[i]);
}

#include "moc_SettleGoodsList.cpp"
