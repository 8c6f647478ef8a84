/*
 * Builds the stacked pages once and afterwards changes their texts, icon and visibility. setCart
 * and setSettle each keep a copy of their message, write it into the labels and end in
 * updateVisibility, which decides from both copies what is seen. The constructor must build the
 * pages first, because the setters write straight through the label and layer pointers. On a
 * language change retranslate looks up the fixed captions again and replays the two kept messages,
 * so texts joined from a caption and a value are rebuilt too.
 */
#include "routes/subscreen/widget/SettleInfoLayers.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/subscreen/service/SettleInfoHandler.h"
#include "routes/subscreen/widget/SettleGoodsList.h"
#include "routes/subscreen/widget/SettleMemberBar.h"
#include "routes/subscreen/widget/SettlePayCodeLayer.h"
#include "routes/subscreen/widget/SubScreenBlocks.h"
#include "utils/StringUtil.h"
#include "widgets/FittedFont.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QRgb kSettleLayersWhite = 0xFFFFFFFF;
constexpr QRgb kSettleLayersGrey = 0xFFF2F3F5;
constexpr QRgb kSettleLayersHeader = 0xFFF7F8FA;

// The caption is looked up at the moment of the call, so a label keeps the old language until it
// is set again; retranslate does that through setCart.
QString labelled(const char* key, const QString& value)
{
    return punctuation::captioned(Messages::text(QString::fromLatin1(key)), value);
}

// "label  value" on one line of a block.
QHBoxLayout* amountLine(QLabel* label, QLabel* value)
{
    auto* line = new QHBoxLayout;
    line->addWidget(label);
    line->addStretch(1);
    line->addWidget(value);
    return line;
}

// A column head too long for its column at the display's own scale (a small window, "Subtotal")
// is drawn smaller, on two lines where its words allow, rather than cut.
class SettleHeadFit : public QObject {
public:
    SettleHeadFit(QLabel* head, double designSize) : QObject(head), _head(head), _design(designSize)
    {
        head->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Fitting runs on a resize, when the label's room is known, and is given the design size
        // each time, not the size of an earlier fit.
        if (event->type() == QEvent::Resize && !_head->text().isEmpty()) {
            const QFont fitted = fittedWrappedFont(_head->font(), _design, _head->text(), _head->contentsRect().size());
            // An equal font is not set again, since a font change can make the layout resize the
            // label and bring the filter back here.
            if (fitted != _head->font())
                _head->setFont(fitted);
        }
        return false;
    }

private:
    QLabel* _head;
    double _design;
};

} // namespace

SettleInfoLayers::SettleInfoLayers(const SettleInfoLook& look, QWidget* parent) : QWidget(parent), _look(look)
{
    setObjectName(QStringLiteral("settleInfoLayers"));
    subscreenblocks::initImages();
    // Every layer goes into cell 0,0, so they overlap; a sibling added later lies on top, which
    // makes the order of the addWidget calls the stacking order.
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // In portrait _welcome stays null, so code that touches it must test it first, as
    // updateVisibility does.
    if (!look.portrait) {
        _welcome = buildWelcomePage();
        stack->addWidget(_welcome, 0, 0);
    }
    _cartLayer = buildShopCartInfoPage();
    stack->addWidget(_cartLayer, 0, 0);
    _settleLayer = buildSettleInfoPage();
    stack->addWidget(_settleLayer, 0, 0);
    _payCode = new SettlePayCodeLayer(look);
    stack->addWidget(_payCode, 0, 0);
    // Empty messages give the labels and layers a defined first state. This has to follow the last
    // addWidget: setCart already ends in updateVisibility, which uses _settleLayer and _payCode.
    setCart(ShopCartOrderInfoMessage{});
    setSettle(std::nullopt);
    // The till may change its language while the customer looks.
    connect(&Messages::instance(), &Messages::localeChanged, this, &SettleInfoLayers::retranslate);
}

QLabel* SettleInfoLayers::fixedText(QLabel* label, const QString& key)
{
    label->setText(Messages::text(key));
    // The raw pointer is kept for the life of this widget and entries are not removed, so pass
    // only labels that live as long as the pages do.
    _fixedTexts.push_back({label, key});
    return label;
}

void SettleInfoLayers::retranslate()
{
    for (const auto& [label, key] : _fixedTexts)
        label->setText(Messages::text(key));
    // The setters get the kept members themselves, so only the labels change. If a settlement is
    // kept, setSettle also reaches the payment card, whose key contains the locale and therefore
    // differs now.
    setCart(_cart);
    setSettle(_settle);
}

QWidget* SettleInfoLayers::buildWelcomePage()
{
    QWidget* layer = subscreenblocks::filled(Theme::menuBackground);
    layer->setObjectName(QStringLiteral("welcomeLayer"));
    auto* column = new QVBoxLayout(layer);
    column->addStretch(1);
    QLabel* hello = subscreenblocks::text(QStringLiteral("welcomeText"), 44, 0xFFFFFFFF, true);
    fixedText(hello, QStringLiteral("str_huanyingguanglin"));
    QLabel* welcome = subscreenblocks::text(QStringLiteral("welcomeWords"), 26, 0xFFC8CAD0);
    fixedText(welcome, QStringLiteral("str_welcome_spelled"));
    column->addWidget(hello);
    column->addWidget(welcome);
    column->addStretch(1);
    return layer;
}

QWidget* SettleInfoLayers::buildShopCartInfoPage()
{
    QWidget* layer = subscreenblocks::filled(_look.portrait ? kSettleLayersGrey : kSettleLayersWhite);
    layer->setObjectName(QStringLiteral("cartLayer"));
    auto* column = new QVBoxLayout(layer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _cartMember = new SettleMemberBar(QStringLiteral("cartMember"), _look);
    column->addWidget(_cartMember);
    if (_look.headerRow > 0) {
        QWidget* header = subscreenblocks::filled(kSettleLayersHeader);
        SizeAdapter::bindFixedHeight(header, _look.headerRow);
        auto* row = new QHBoxLayout(header);
        SizeAdapter::bind(header, [row] { row->setContentsMargins(SizeAdapter::w(16), 0, 0, 0); });
        // The flex values act as stretch factors: 19 + 3 × 12 = 55 shares, so of 550 free pixels
        // the name gets 190 and each figure 120. The goods rows must use the same shares, or the
        // heads no longer stand over their columns.
        const struct {
            const char* key;
            int flex;
        } columns[] = {{"str_shangpinmingchen", SettleInfoLook::kNameShare},
                       {"str_danjia", SettleInfoLook::kFigureShare},
                       {"str_shuliang", SettleInfoLook::kFigureShare},
                       {"str_xiaojitwo", SettleInfoLook::kFigureShare}};
        for (const auto& c : columns) {
            // The name column is told apart by its share, so the two constants must stay
            // different; equal values would left-align the figure heads too.
            const bool first = c.flex == SettleInfoLook::kNameShare;
            QLabel* title = subscreenblocks::text(QString::fromLatin1(c.key), _look.goodsFont, Theme::secondaryText,
                                                  false, first ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            fixedText(title, QString::fromLatin1(c.key));
            // A minimum of 1 replaces the width the text itself asks for, so a long word cannot
            // push the columns out of their shares.
            title->setMinimumWidth(1);
            title->setWordWrap(true); // a long head takes a second line ("Harga / seunit")
            new SettleHeadFit(title, _look.goodsFont);
            row->addWidget(title, c.flex);
        }
        column->addWidget(header);
    }
    _goods = new SettleGoodsList(_look);
    column->addWidget(_goods, 1);
    QWidget* totalBar = subscreenblocks::filled(Theme::payRed);
    SizeAdapter::bindFixedHeight(totalBar, _look.totalBar);
    auto* totalRow = new QHBoxLayout(totalBar);
    _total = subscreenblocks::text(QStringLiteral("cartTotal"), _look.totalFont, 0xFFFFFFFF, true);
    totalRow->addWidget(_total);
    column->addWidget(totalBar);
    column->addWidget(buildInfoBar());
    return layer;
}

QWidget* SettleInfoLayers::buildInfoBar()
{
    QWidget* bar = subscreenblocks::filled(Theme::darkBar);
    SizeAdapter::bindFixedHeight(bar, _look.infoBar);
    // Landscape: one line each, the table at the left, the salesperson centred, the plate at
    // the right. Portrait: the three side by side.
    auto* column = new QBoxLayout(_look.portrait ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, bar);
    SizeAdapter::bind(bar, [column, inset = _look.infoInset] {
        column->setContentsMargins(SizeAdapter::w(inset), SizeAdapter::w(12), SizeAdapter::w(inset),
                                   SizeAdapter::w(12));
    });
    const Qt::Alignment middle = Qt::AlignVCenter;
    _desk = subscreenblocks::text(QStringLiteral("deskNumber"), _look.infoFont, 0xFFFFFFFF, false,
                                  Qt::AlignLeft | middle);
    _waiter = subscreenblocks::text(QStringLiteral("waiterName"), _look.infoFont, 0xFFFFFFFF);
    _plate = subscreenblocks::text(QStringLiteral("cardNumber"), _look.infoFont, 0xFFFFFFFF, false,
                                   Qt::AlignRight | middle);
    // Equal stretch with a minimum of 1 lets the texts share the bar evenly whatever their length;
    // when setCart hides the salesperson, the other two divide the room.
    for (QLabel* label : {_desk, _waiter, _plate}) {
        label->setMinimumWidth(1);
        column->addWidget(label, 1);
    }
    return bar;
}

QWidget* SettleInfoLayers::buildSettleInfoPage()
{
    QWidget* layer = subscreenblocks::filled(kSettleLayersWhite);
    layer->setObjectName(QStringLiteral("settleLayer"));
    auto* column = new QVBoxLayout(layer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _settleMember = new SettleMemberBar(QStringLiteral("settleMember"), _look);
    column->addWidget(_settleMember);
    column->addWidget(buildAmountBlocks(), 1);
    column->addWidget(buildPayWayBar());
    return layer;
}

QWidget* SettleInfoLayers::buildAmountBlocks()
{
    QWidget* middle = subscreenblocks::filled(kSettleLayersGrey);
    auto* column = new QVBoxLayout(middle);
    SizeAdapter::bind(middle, [column] {
        const int m = SizeAdapter::w(20);
        column->setContentsMargins(m, m, m, m);
        column->setSpacing(m);
    });
    const double font = _look.amountFont;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Makes a caption and registers it with fixedText; the value labels stay out of _fixedTexts
    // because setSettle writes them.
    auto name = [this, font, left](const char* key, QRgb colour) {
        return fixedText(subscreenblocks::text(QString::fromLatin1(key), font, colour, false, left),
                         QString::fromLatin1(key));
    };
    QWidget* red = subscreenblocks::filled(Theme::payRed);
    SizeAdapter::bindFixedHeight(red, _look.redBlock);
    auto* redColumn = new QVBoxLayout(red);
    // The amounts in the red block are drawn a fifth larger than their captions: 26 gives 31.2 in
    // landscape, 48 gives 57.6 in portrait.
    _collection = subscreenblocks::text(QStringLiteral("collection"), font * 1.2, 0xFFFFFFFF, true, right);
    _change = subscreenblocks::text(QStringLiteral("change"), font * 1.2, 0xFFFFFFFF, true, right);
    redColumn->addLayout(amountLine(name("str_shoukuan2", 0xFFFFFFFF), _collection));
    redColumn->addLayout(amountLine(name("str_zhaolin2", 0xFFFFFFFF), _change));
    column->addWidget(red);

    QWidget* white = subscreenblocks::filled(kSettleLayersWhite);
    SizeAdapter::bindFixedHeight(white, _look.whiteBlock);
    auto* whiteColumn = new QVBoxLayout(white);
    _receivable = subscreenblocks::text(QStringLiteral("totalAmount"), font, Theme::textDark, false, right);
    _discount = subscreenblocks::text(QStringLiteral("preferential"), font, Theme::textDark, false, right);
    _paid = subscreenblocks::text(QStringLiteral("paidAmount"), font, Theme::payRed, true, right);
    whiteColumn->addLayout(amountLine(name("str_yingshou", Theme::textDark), _receivable));
    whiteColumn->addLayout(amountLine(name("str_youhuii", Theme::textDark), _discount));
    whiteColumn->addLayout(amountLine(name("str_shishouu", Theme::textDark), _paid));
    column->addWidget(white);
    column->addStretch(1);
    return middle;
}

QWidget* SettleInfoLayers::buildPayWayBar()
{
    QWidget* bar = subscreenblocks::filled(Theme::darkBar);
    SizeAdapter::bindFixedHeight(bar, _look.payBar);
    auto* row = new QHBoxLayout(bar);
    row->addStretch(1);
    // The icon has a box of its own, so setSettle can refill or hide it without touching the name
    // beside it.
    _payIconBox = new QWidget;
    auto* iconRow = new QHBoxLayout(_payIconBox);
    iconRow->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_payIconBox);
    _payName = subscreenblocks::text(QStringLiteral("payWayName"), _look.payFont, 0xFFFFFFFF, true);
    row->addWidget(_payName);
    row->addStretch(1);
    return bar;
}

void SettleInfoLayers::setCart(const ShopCartOrderInfoMessage& cart)
{
    _cart = cart;
    _cartMember->setMember(cart.memberPhone, cart.point);
    _goods->setLines(cart.commodities.value_or(std::vector<SettleOrderGoodsInfo>{}));
    _total->setText(labelled("str_hejim", SettleInfoHandler::amountText(cart.totalAmount)));
    _desk->setText(labelled("str_zhuohao", cart.deskNumber.value_or(QString())));
    // Only the salesperson's line disappears when it has no value; the table and the plate keep
    // their captions with an empty value.
    _waiter->setVisible(StringUtil::isNotEmpty(cart.waiterName));
    _waiter->setText(labelled("str_daogouyuanm", cart.waiterName.value_or(QString())));
    _plate->setText(labelled("str_haomapaim", cart.cardNumber.value_or(QString())));
    updateVisibility();
}

void SettleInfoLayers::setSettle(const std::optional<SettleInfoMessage>& settle)
{
    _settle = settle;
    // An absent settlement is shown as a default message, so the last customer's figures are
    // overwritten rather than left in the labels.
    const SettleInfoMessage shown = settle.value_or(SettleInfoMessage{});
    _settleMember->setMember(shown.memberPhone, shown.point);
    _collection->setText(SettleInfoHandler::amountText(shown.collection));
    _change->setText(SettleInfoHandler::amountText(shown.change));
    _receivable->setText(SettleInfoHandler::amountText(shown.totalAmount));
    _discount->setText(SettleInfoHandler::amountText(shown.preferential));
    _paid->setText(SettleInfoHandler::amountText(shown.paidAmount));
    const std::optional<QString> icon = SettleInfoHandler::getSettlePayWayIcon(settle);
    QLayout* iconRow = _payIconBox->layout();
    // takeAt returns null once the layout is empty, which ends the loop. A layout item does not
    // own its widget, so both are deleted; otherwise each call would add another icon.
    while (QLayoutItem* item = iconRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (icon) {
        NetworkImageWidget* picture = subscreenblocks::asset(*icon, _look.payIconWidth, _look.payIconHeight);
        picture->setObjectName(QStringLiteral("payWayIcon"));
        iconRow->addWidget(picture);
    }
    _payIconBox->setVisible(icon.has_value());
    _payName->setText(SettleInfoHandler::getSettlePayWayName(settle).value_or(QString()));
    // Without a settlement the payment layer keeps its last card, unseen, since updateVisibility
    // hides the layer.
    if (settle)
        _payCode->setMessage(*settle);
    updateVisibility();
}

void SettleInfoLayers::setPayCodeImage(const QImage& image)
{
    // The layer stores the picture, so it may arrive before or after the settlement that asks for
    // it.
    _payCode->setPayCodeImage(image);
}

// Each layer has its own condition, so several can be visible at once. With goods in the cart,
// isAdShowSettleView unset and mobilePayType 2, the cart shows under the dimmed code layer; once
// isAdShowSettleView is true, the settlement lies between them. The mere presence of mobilePayType
// raises the payment layer, even for a mode that has no card.
void SettleInfoLayers::updateVisibility()
{
    const bool empty = SettleInfoHandler::checkShopCartOrderInfoEmpty(_cart);
    if (_welcome)
        _welcome->setVisible(empty);
    _cartLayer->setVisible(!empty);
    _settleLayer->setVisible(_settle && _settle->isAdShowSettleView.value_or(false));
    _payCode->setVisible(_settle && _settle->mobilePayType.has_value());
}

#include "moc_SettleInfoLayers.cpp"
