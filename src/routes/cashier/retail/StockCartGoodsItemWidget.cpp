/*
 * Builds a cart row out of labels and reports taps on it. The constructor does nearly all the
 * work: it takes the display texts from CartRowTexts::stock() and lays out the name line, one of
 * two price lines, and the optional add-on and remark lines. Nothing refreshes the labels
 * afterwards, so a changed cart line needs a new row.
 */
#include "routes/cashier/retail/StockCartGoodsItemWidget.h"
#include "widgets/Theme.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Makes a named label whose font size and strike-out are applied in the SizeAdapter::bind
// callback; max() keeps the pixel size at 1 or more, as QFont requires.
QLabel* label(QWidget* parent, const QString& name, const QString& text, double size, const QColor& color,
              bool struck = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    SizeAdapter::bind(l, [l, size, struck] {
        QFont f = l->font();
        f.setPixelSize(std::max(1, int(SizeAdapter::textSize(size))));
        f.setStrikeOut(struck);
        l->setFont(f);
    });
    return l;
}

} // namespace

StockCartGoodsItemWidget::StockCartGoodsItemWidget(GoodsBean goodsBean, std::function<void()> onTap, bool showCostPrice,
                                                   QWidget* parent)
    : QWidget(parent)
    , _goodsBean(std::move(goodsBean))
    , _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("stockCartRow"));
    // Reads the member, because the goodsBean parameter has already been moved from.
    const CartRowTexts t = CartRowTexts::stock(_goodsBean);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(SizeAdapter::w(8));
    // Spacing and margins are worked out once, at construction, unlike the label fonts, which are
    // set through SizeAdapter::bind.
    column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(16), SizeAdapter::w(24), SizeAdapter::w(16));

    auto* first = new QHBoxLayout;
    auto* name = label(this, QStringLiteral("rowName"), t.name, 24, QColor(Theme::textDark));
    // With the Ignored policy the text's width is no lower limit, so a long name gets cut off
    // instead of pushing the quantity out of the row.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(name, 1);
    first->addWidget(label(this, QStringLiteral("rowTimes"), QStringLiteral("x"), 18, QColor(Theme::textDark)));
    first->addWidget(label(this, QStringLiteral("rowQuantity"), t.quantity, 24, QColor(Theme::textDark)));
    column->addLayout(first);

    auto* prices = new QHBoxLayout;
    if (showCostPrice) {
        const double cost = _goodsBean.commodityCost.value_or(0.0);
        // A missing price counts as 0, so two missing prices are equal and the cost stays dark
        // without a strike.
        const bool differ = _goodsBean.sellPrice.value_or(0.0) != _goodsBean.originalSellPrice.value_or(0.0);
        prices->addWidget(label(this, QStringLiteral("rowCost"), Constant::rmb_sysbol() + NumberUtil::money(cost), 20,
                                differ ? QColor(Theme::hintGrey) : QColor(Theme::textDark), differ),
                          10);
        // The total is worked out here from cost and quantity, since t.total belongs to the other
        // branch: a cost of 2.5 and a number of 4 give 10 before formatting. If either is missing,
        // the total is 0.
        auto* total
            = label(this, QStringLiteral("rowTotal"),
                    Constant::rmb_sysbol()
                        + NumberUtil::money(ArithmeticComputor::multiply(cost, _goodsBean.number.value_or(0.0))),
                    20, QColor(Theme::payRed));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        prices->addWidget(total, 10);
    } else {
        prices->addWidget(label(this, QStringLiteral("rowDiscount"),
                                punctuation::captioned(Messages::text(QStringLiteral("str_zhekou")), t.discount), 20,
                                QColor(Theme::hintGrey)),
                          10);
        auto* middle = new QHBoxLayout;
        // The selling price gets its own label only when it differs from the original. With a
        // price of 8 and an original of 10, both show and the 10 is grey and struck through; when
        // they are equal, a single dark amount shows.
        if (t.pricesDiffer)
            middle->addWidget(label(this, QStringLiteral("rowPrice"), t.price, 20, QColor(Theme::textDark)));
        middle->addWidget(label(this, QStringLiteral("rowOriginalPrice"), t.originalPrice, 20,
                                t.pricesDiffer ? QColor(Theme::hintGrey) : QColor(Theme::textDark), t.pricesDiffer));
        // The stretches 10, 15 and 10 share the width, since the middle part may hold two amounts:
        // 350 pixels split into about 100, 150 and 100 if the labels fit.
        prices->addLayout(middle, 15);
        auto* total
            = label(this, QStringLiteral("rowTotal"), Constant::rmb_sysbol() + t.total, 20, QColor(Theme::payRed));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        prices->addWidget(total, 10);
    }
    column->addLayout(prices);
    if (!t.addOns.isEmpty())
        column->addWidget(label(this, QStringLiteral("rowAddOns"), t.addOns, 20, QColor(Theme::hintGrey)));
    if (!t.remark.isEmpty())
        column->addWidget(label(this, QStringLiteral("rowRemark"), t.remark, 20, QColor(Theme::hintGrey)));
    // A minimum rather than a fixed height, so that the add-on and remark lines can make the row
    // taller.
    setMinimumHeight(SizeAdapter::w(108));
}

void StockCartGoodsItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must fall inside the row, so sliding off before letting go drops the tap. A row
    // built with an empty callback ignores taps.
    if (rect().contains(event->position().toPoint()) && _onTap)
        _onTap();
}

void StockCartGoodsItemWidget::paintEvent(QPaintEvent*)
{
    // The white fill comes first because it covers the whole row; the one-pixel divider is then
    // drawn over its bottom edge.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xFFEEEEEE));
}

#include "moc_StockCartGoodsItemWidget.cpp"
