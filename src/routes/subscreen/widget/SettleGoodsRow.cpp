/*
 * Builds one of two layouts in the constructor and later only changes its texts and picture. The
 * look's portrait flag is kept because the layouts fill different members: portrait has no count
 * label, landscape no picture. setLine branches on that flag, so it touches only what its layout
 * built.
 */
#include "routes/subscreen/widget/SettleGoodsRow.h"

#include "routes/subscreen/service/SettleInfoHandler.h"
#include "routes/subscreen/widget/SubScreenBlocks.h"
#include "utils/NumberUtil.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A null label is skipped, so a layout may leave one out.
void setIfChanged(QLabel* label, const QString& text)
{
    if (label && label->text() != text)
        label->setText(text);
}

constexpr QRgb kSettleRowDivider = 0xFFEEEEEE;
constexpr QRgb kSettleRowOrange = 0xFFFF8A00;

} // namespace

SettleGoodsRow::SettleGoodsRow(const SettleInfoLook& look, QWidget* parent) : QWidget(parent), _portrait(look.portrait)
{
    setObjectName(QStringLiteral("goodsRow"));
    if (look.portrait)
        buildPortrait(look);
    else
        buildLandscape(look);
}

void SettleGoodsRow::buildLandscape(const SettleInfoLook& look)
{
    SizeAdapter::bindFixedHeight(this, look.goodsRow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    _name = subscreenblocks::text(QStringLiteral("goodsName"), look.goodsFont, Theme::textDark, false,
                                  Qt::AlignLeft | Qt::AlignVCenter);
    _price = subscreenblocks::text(QStringLiteral("goodsPrice"), look.goodsFont, Theme::textDark);
    _count = subscreenblocks::text(QStringLiteral("goodsCount"), look.goodsFont, Theme::textDark);
    _total = subscreenblocks::text(QStringLiteral("goodsTotal"), look.goodsFont, Theme::textDark);
    // An explicit minimum replaces the label's own, which grows with its longest word. Without it
    // such a word could widen this column, and the figures would no longer line up from row to
    // row.
    _name->setMinimumWidth(1);
    _name->setWordWrap(true); // a long name ("Pearl milk tea (M)") takes a second line, not a cut
    row->addWidget(_name, SettleInfoLook::kNameShare);
    row->addWidget(_price, SettleInfoLook::kFigureShare);
    row->addWidget(_count, SettleInfoLook::kFigureShare);
    row->addWidget(_total, SettleInfoLook::kFigureShare);
    SizeAdapter::bind(this, [row] { row->setContentsMargins(SizeAdapter::w(16), 0, 0, 0); });
    // The cells take all the height that the divider leaves.
    column->addLayout(row, 1);
    QWidget* divider = subscreenblocks::filled(kSettleRowDivider);
    // One real pixel, not a scaled size, so the line stays thin on every screen.
    divider->setFixedHeight(1);
    column->addWidget(divider);
}

void SettleGoodsRow::buildPortrait(const SettleInfoLook& look)
{
    SizeAdapter::bindFixedHeight(this, look.goodsRow);
    auto* outer = new QVBoxLayout(this);
    // The look is captured by value, since the lambda is kept by the binding and the reference may
    // be gone by then.
    SizeAdapter::bind(this, [outer, look] {
        const int m = SizeAdapter::w(look.cardMargin);
        // With no bottom margin the gap between two cards is one margin, the top one of the lower
        // card. That margin is part of the fixed row height.
        outer->setContentsMargins(m, m, m, 0);
    });
    QWidget* card = subscreenblocks::filled(0xFFFFFFFF);
    outer->addWidget(card);
    _picture = new NetworkImageWidget(look.goodsPicture, look.goodsPicture, 12);
    _picture->setBorder(QColor(0xFFEEEEEE), 2);
    _name = subscreenblocks::text(QStringLiteral("goodsName"), look.goodsFont, Theme::textDark, true,
                                  Qt::AlignLeft | Qt::AlignVCenter);
    // The price line is smaller than the name: a goods font of 30 gives 24 here.
    _price = subscreenblocks::text(QStringLiteral("goodsPrice"), look.goodsFont * 0.8, Theme::secondaryText, false,
                                   Qt::AlignLeft | Qt::AlignVCenter);
    _total = subscreenblocks::text(QStringLiteral("goodsTotal"), look.goodsFont, kSettleRowOrange, true,
                                   Qt::AlignRight | Qt::AlignVCenter);
    _name->setMinimumWidth(1);
    _name->setWordWrap(true);
    auto* words = new QVBoxLayout;
    // Equal stretches above and below keep name and price together in the middle of the card's
    // height.
    words->addStretch(1);
    words->addWidget(_name);
    words->addWidget(_price);
    words->addStretch(1);
    auto* row = new QHBoxLayout(card);
    SizeAdapter::bind(card, [row] {
        const int m = SizeAdapter::w(16);
        row->setContentsMargins(m, 0, SizeAdapter::w(30), 0);
        row->setSpacing(SizeAdapter::w(24));
    });
    row->addWidget(_picture, 0, Qt::AlignVCenter);
    // The words take the spare width, which pushes the total to the right edge.
    row->addLayout(words, 1);
    row->addWidget(_total);
}

void SettleGoodsRow::setLine(const SettleOrderGoodsInfo& line)
{
    const QString count = SettleInfoHandler::countText(line.count, line.type);
    // A missing name is set as empty text, because the row may have shown other goods before.
    setIfChanged(_name, line.name.value_or(QString()));
    if (_portrait) {
        setIfChanged(_total, SettleInfoHandler::amountText(line.totalPrice));
        // Portrait has no count label, so the quantity joins the unit price: price 6 and count 2
        // read "¥6.00 x 2.00", a weighed 0.5 ends in "x 0.500".
        setIfChanged(_price, SettleInfoHandler::amountText(line.price) + QStringLiteral(" x ") + count);
        // A missing address is passed on as empty, so a reused row does not keep the address of
        // the goods it showed before.
        _picture->setImageUrl(line.imageUrl.value_or(QString()));
    } else {
        // The table's figures carry no currency sign, unlike the card's.
        setIfChanged(_price, NumberUtil::money(line.price));
        setIfChanged(_count, count);
        setIfChanged(_total, NumberUtil::money(line.totalPrice));
    }
}

#include "moc_SettleGoodsRow.cpp"
