// The cards of the online-order details page.
#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/order/widget/OrderCardParts.h"
#include "routes/order/widget/OrderGoodsItemWidget.h"
#include "routes/order/widget/OrderRowParts.h"
#include "routes/takeout/TakeOutOrderCommonHandler.h"
#include "routes/takeout/TakeOutOrderDetailsPage.h"
#include "routes/takeout/TakeOutOrderListPage.h"
#include "utils/ArithmeticComputor.h"
#include "utils/DateFormatUtil.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using ordercards::blank;
using ordercards::halves;
using ordercards::line;

constexpr QRgb kTakeOutLabelGrey = 0xFF848799;

// A missing amount shows as 0, so an absent value and a real 0 look the same on the cards.
QString takeOutAmount(std::optional<double> value)
{
    return NumberUtil::money(value.value_or(0.0));
}

// Takes the order list's colours so that both pages agree, and swaps just the list's dark default
// for the label grey. The match is on the exact value: if statusColour changes its default, this
// comparison has to change with it.
QRgb takeOutDetailsStatusColour(std::optional<qint64> status)
{
    const QRgb c = TakeOutOrderListPage::statusColour(status);
    return c == 0xFF333333 ? kTakeOutLabelGrey : c;
}

// "Pearl¥2x1，Jelly¥1.5x2" from a line's add-on links.
QString takeOutAddOnText(const std::optional<QString>& sunId)
{
    const auto links = GoodsCommonHandler::recoveryChargingRelationData(sunId);
    if (!links)
        return QString();
    QStringList parts;
    for (const ChargingRelationItem& item : *links)
        parts << punctuation::times(
            punctuation::captioned(item.name.value_or(QString()),
                                   Constant::rmb_sysbol() + NumberUtil::money(item.sellPrice.value_or(0.0))),
            NumberUtil::formatDoubleNumber(item.commodityNum.value_or(0.0), 0, false).value_or(QString()));
    return parts.join(punctuation::comma());
}

// "light" replaces the button's own style sheet as a whole, so all the light look needs (padding,
// radius, font size) has to stand here; other buttons keep what titleButton gave them.
QPushButton* takeOutButton(const QString& text, const QString& name, bool light, QWidget* parent)
{
    QPushButton* b = ordercards::titleButton(text, name, std::nullopt, parent);
    b->setMinimumWidth(SizeAdapter::w(112));
    if (light)
        b->setStyleSheet(QStringLiteral("QPushButton { background: #EDEFF2; color: %1; border: none; border-radius: "
                                        "%2px; font-size: %3px; padding: 0 %4px; }")
                             .arg(Theme::css(Theme::textDark))
                             .arg(SizeAdapter::w(8))
                             .arg(SizeAdapter::w(20))
                             .arg(SizeAdapter::w(16)));
    return b;
}

} // namespace

// The source decides which field is read: "dinnerType" for 5, "sendType" for 6, neither for other
// sources, which give "". A missing "dinnerType" also gives "", while a missing "sendType" counts
// as 2.
QString TakeOutOrderDetailsPage::formatSendOrDinnerType(const TakeOutOrderDetailModel& order)
{
    if (order.orderSource == 5) {
        if (order.dinnerType == 0)
            return Messages::text("str_tangshi");
        if (order.dinnerType == 1)
            return Messages::text("str_dabao");
        return QString();
    }
    if (order.orderSource == 6) {
        // A mall order without a way of serving is eaten in.
        switch (order.sendType.value_or(2)) {
        case 0: return Messages::text("str_shangjiazipeisong");
        case 1: return Messages::text("str_mendianziqu");
        case 2: return Messages::text("str_tangshi");
        case 3: return Messages::text("str_dabao");
        default: break;
        }
    }
    return QString();
}

// The buttons follow from the order's status, and the order of the add calls is their order on the
// bar. A paid order in status 10 that has not been refunded gets refund (if its road is there),
// print and pick-up; status 2 gets refuse and accept. _order must be set before this runs, as it
// is read without a test.
QWidget* TakeOutOrderDetailsPage::buildTitle(QWidget* parent)
{
    const TakeOutOrderDetailModel& o = *_order;
    // A missing status counts as 0, which none of the status tests below accept; a failed refund
    // can still bring the refund button.
    const qint64 status = o.status.value_or(0);
    // Comes from the shop's setting, not from the order's own "sendType". While the setting is not
    // there, the delivery and complete buttons stay away.
    const bool delivers = _setting && _setting->sendType == 1;
    const ordercards::TitleBar head = ordercards::titleBar(parent, QStringLiteral("takeOutDetailsTitle"));
    QWidget* bar = head.bar;
    QHBoxLayout* row = head.row;
    row->addWidget(head.title);
    row->addStretch(1);
    // The captures by reference are used during this call alone. What outlives it is the
    // connection, which holds the page and a member function, and Qt drops it when the page or the
    // button goes.
    auto add = [&](const QString& text, const char* name, bool light, void (TakeOutOrderDetailsPage::*action)()) {
        QPushButton* b = takeOutButton(text, QString::fromLatin1(name), light, bar);
        connect(b, &QPushButton::clicked, this, action);
        row->addWidget(b);
        return b;
    };
    // Without a paid amount there is nothing to give back.
    const bool refundable
        = o.isRefund != 1 && o.paidAmount.has_value() && (status == 5 || status == 10 || o.refundFail == true);
    // The refund by goods is reached only once its road is there.
    if (refundable && (o.isTogether == true || hasRefundRoad())) {
        // A whole-order refund takes precedence: with "isTogether" and "refundFail" both true, the
        // whole-order text is shown. The button's action is the same for all three texts.
        const char* key = o.isTogether == true ? "str_order_detail_whole_order_refund"
            : o.refundFail == true             ? "str_zhuanxianjintuikuan"
                                               : "str_tuikuan";
        add(Messages::text(key), "takeOutRefund", true, &TakeOutOrderDetailsPage::refundOrder);
    }
    if (status == 2)
        add(Messages::text("str_judan"), "takeOutRefuse", true, &TakeOutOrderDetailsPage::refuseOrder);
    if (status == 5 || status == 9 || status == 10 || status == 11)
        add(Messages::text("str_dayin"), "takeOutPrint", false, &TakeOutOrderDetailsPage::makeUpPrintTicket);
    // The caption comes from _acceptButtonText, so a title built again shows the text as it stands
    // then. For any other status _acceptButton is not assigned here.
    if (status == 2)
        _acceptButton = add(_acceptButtonText, "takeOutAccept", false, &TakeOutOrderDetailsPage::receiptOrder);
    if (status == 10)
        add(Messages::text("str_querentihuo"), "takeOutPickUp", false, &TakeOutOrderDetailsPage::confirmPickUp);
    if (status == 11 && delivers)
        add(Messages::text("str_take_out_order_operation_delivery"), "takeOutDelivery", false,
            &TakeOutOrderDetailsPage::confirmDelivery);
    if (status == 9 && delivers)
        add(Messages::text("str_take_out_order_operation_complete"), "takeOutComplete", false,
            &TakeOutOrderDetailsPage::confirmComplete);
    return bar;
}

// Builds the card from top to bottom: each addLayout is one row of two halves, with the amount
// column, the tax and the bottom line joined on at the end. The coupon row is there just for an
// order with a coupon, so later rows have no fixed position.
QWidget* TakeOutOrderDetailsPage::buildOrderBaseInfo(QWidget* parent)
{
    const TakeOutOrderDetailModel& o = *_order;
    const ordercards::InfoCard base = ordercards::infoCard(parent, QStringLiteral("takeOutBaseCard"));
    QWidget* c = base.card;
    QVBoxLayout* info = base.info;
    const QString created
        = DateFormatUtil::formatString(o.createTime, DateFormatUtil::formatShortYmdHn()).value_or(QString());
    info->addLayout(halves(line("str_dingdanhao", false, o.orderNo.value_or(QString()), c),
                           line("str_chuangjianshijian", false, created, c)));
    // Stays empty when the server did not say how the order was accepted; a value other than 1
    // gets the second text.
    QString acceptance;
    if (o.isReceipt)
        acceptance = Messages::text(o.isReceipt == 1 ? "str_zidongjiedan" : "str_shoudongjiedan");
    info->addLayout(halves(line("str_jiedanleixing", false, acceptance, c),
                           line("str_jiedanren", false, o.operation.value_or(QString()), c)));
    // Made with an empty value and filled below, because the caption and the status need different
    // colours within one label. As rich text the label would read "<" or "&" as markup, so both
    // pieces are escaped.
    QLabel* status = line("str_dingdanzhuangtai", false, QString(), c);
    status->setTextFormat(Qt::RichText);
    const QString caption = Messages::text("str_dingdanzhuangtai");
    const QString statusText = TakeOutOrderCommonHandler::getOrderStatus(o.status);
    status->setText((caption + punctuation::gap(caption, statusText)).toHtmlEscaped()
                    + QStringLiteral("<span style=\"color:%1\">%2</span>")
                          .arg(Theme::css(takeOutDetailsStatusColour(o.status)), statusText.toHtmlEscaped()));
    // The label's text now carries markup, so the bare status is kept beside it as a property.
    status->setProperty("statusText", TakeOutOrderCommonHandler::getOrderStatus(o.status));
    // A missing source falls to the last text, like any source other than 5 and 6.
    const char* kind = o.orderSource == 5 ? "str_order_print_scan_code_food_order"
        : o.orderSource == 6              ? "str_order_print_mini_app_order"
                                          : "str_waimaidingdan";
    info->addLayout(halves(status, line("str_dingdanleixing", false, Messages::text(kind), c)));
    // The coupon's id decides, not its amount: a coupon without an amount still gets its row,
    // showing 0.
    if (o.couponId)
        info->addLayout(halves(line("str_take_out_order_info_coupon_name", false, o.couponName.value_or(QString()), c),
                               line("str_take_out_order_info_coupon_amount", false, takeOutAmount(o.couponAmount), c)));
    // Source 5 shows the table's name, every other source the meal code. The blank half keeps the
    // value at half width like the rows above.
    const bool table = o.orderSource == 5;
    info->addLayout(halves(line(table ? "str_take_out_order_desk_name" : "str_take_out_order_meal_code", true,
                                (table ? o.deskName : o.mealCode).value_or(QString()), c),
                           blank(c)));
    ordercards::addAmounts(base, buildAmountColumn(c), 1);
    // "0.00" stands for an order without a tax text, such as one without lines, so the row stays
    // filled. With the tax column switched off no label is made.
    QWidget* tax = _showTaxColumn
        ? line("str_common_tax_amount", true,
               TakeOutOrderCommonHandler::getOrderTaxAmountInfoString(o).value_or(QStringLiteral("0.00")), c)
        : nullptr;
    ordercards::closeInfoCard(base, tax, buildBottomLine(c));
    return c;
}

// The discount is reckoned from the lines, while the other three amounts are the order's own
// fields. Two units at 12 sold for 10 show 4; coupon and points are no part of that figure, so
// these rows need not add up to the paid amount.
QWidget* TakeOutOrderDetailsPage::buildAmountColumn(QWidget* parent)
{
    const TakeOutOrderDetailModel& o = *_order;
    const auto [box, column] = ordercards::linesBox(parent, QStringLiteral("takeOutAmountColumn"));
    column->addWidget(line("str_yingshou", false, takeOutAmount(o.totalPrice), box));
    column->addWidget(line("str_huiyuandikou", false, takeOutAmount(o.pointDeductionAmount), box));
    column->addWidget(
        line("str_zhekou", false, takeOutAmount(TakeOutOrderCommonHandler::computeGoodsDiscountAmount(o)), box));
    column->addWidget(line("str_peisongfei", false, takeOutAmount(o.sendAmount), box));
    return box;
}

// The first two entries share the spare width equally; the paid amount has no stretch and takes
// what its text needs. The middle caption follows the source, as formatSendOrDinnerType does for
// its value.
QWidget* TakeOutOrderDetailsPage::buildBottomLine(QWidget* parent)
{
    const TakeOutOrderDetailModel& o = *_order;
    const auto [box, row] = ordercards::bottomBox(parent);
    row->addWidget(line("str_zhifufangshi", false, OrderCommonHandler::getPayWay(o.payWay, o.paySoft), box), 1);
    row->addWidget(
        line(o.orderSource == 5 ? "str_jiucanfangshi2" : "str_peisongfangshi", false, formatSendOrDinnerType(o), box),
        1);
    row->addWidget(line("str_shishoujinee", false, takeOutAmount(o.paidAmount), box, 0xFFFF5B3C));
    return box;
}

// Null when there is nothing to show; the caller has to test for it before adding the card. The
// time, receiver and refund cards do the same.
QWidget* TakeOutOrderDetailsPage::buildOrderRemarksInfo(QWidget* parent)
{
    if (_order->remarks.value_or(QString()).isEmpty())
        return nullptr;
    const auto [c, row] = ordercards::rowCard(parent, QStringLiteral("takeOutRemarksCard"));
    row->addWidget(line("str_beizhuu", false, *_order->remarks, c));
    return c;
}

QWidget* TakeOutOrderDetailsPage::buildTakeYourSelfInfo(QWidget* parent)
{
    const TakeOutOrderDetailModel& o = *_order;
    // Only source 6 has this card. The caption follows "sendType": 0 delivery, 1 pick-up, anything
    // else the meal time.
    if (o.orderSource != 6)
        return nullptr;
    // Eaten in or packed (no way of serving included): the meal time.
    const char* key = o.sendType == 0 ? "str_take_out_order_delivery_time"
        : o.sendType == 1             ? "str_take_out_order_pick_up_time"
                                      : "str_take_out_order_take_meal_time";
    const auto [c, row] = ordercards::rowCard(parent, QStringLiteral("takeOutTimeCard"));
    // Without "offlineField" or its date the card still appears, with the caption alone.
    const QString when = o.offlineField ? o.offlineField->pickUpDate.value_or(QString()) : QString();
    // The caption given here is a placeholder: setText below replaces the whole text with the
    // chosen key, and just the label's look is kept.
    QLabel* l = line("str_take_out_order_pick_up_time", false, QString(), c);
    l->setObjectName(QStringLiteral("takeOutTime"));
    l->setText(Messages::text(key) + punctuation::colon() + when);
    row->addWidget(l);
    return c;
}

QWidget* TakeOutOrderDetailsPage::buildReceiveInfo(QWidget* parent)
{
    const TakeOutOrderDetailModel& o = *_order;
    // A missing "sendType" is not 0, so such an order has no receiver card, although
    // formatSendOrDinnerType puts a default in its place. The source is not asked here.
    if (o.sendType != 0)
        return nullptr;
    const auto [c, column] = ordercards::columnCard(parent, QStringLiteral("takeOutReceiverCard"));
    column->addLayout(halves(line("str_shouhuorenn", false, o.sendUserName.value_or(QString()), c),
                             line("str_shoujihaoo", false, o.sendPhone.value_or(QString()), c)));
    // The house number follows the address directly, with no separator between them.
    column->addWidget(
        line("str_shouhuodizhii", false, o.sendAddress.value_or(QString()) + o.homeNumber.value_or(QString()), c));
    return c;
}

QWidget* TakeOutOrderDetailsPage::buildRefundInfo(QWidget* parent)
{
    const TakeOutOrderDetailModel& o = *_order;
    if (!TakeOutOrderCommonHandler::isRefundOrder(o.status, o.originalOrderNo))
        return nullptr;
    const auto [c, row] = ordercards::rowCard(parent, QStringLiteral("takeOutRefundCard"), 24);
    row->addWidget(line("str_tuikuanjinee", false, takeOutAmount(o.refundAmount), c));
    row->addWidget(line("str_yuanshidingdann", false, o.originalOrderNo.value_or(QString()), c));
    // The reason takes the spare width, as it is the one free text of the three.
    row->addWidget(line("str_tuikuanyuanyinn", false, o.refundDesc.value_or(QString()), c), 1);
    return c;
}

// The rows come from _goods, not from the order's detailList, so _goods has to be filled first,
// with the add-ons in "charging" if the unit prices are to include them. The member block comes
// above the table and depends on a member id.
QWidget* TakeOutOrderDetailsPage::buildMemberAndGoodsInfo(QWidget* parent)
{
    const auto [c, column] = ordercards::goodsCard(parent, QStringLiteral("takeOutGoodsCard"));
    if (_order->memberId)
        column->addWidget(buildMemberInfo(c));
    column->addWidget(buildGoodsHeader(c));
    for (const TakeOutCommodityVOS& goods : _goods)
        column->addWidget(buildGoodsItem(goods, c));
    return c;
}

QWidget* TakeOutOrderDetailsPage::buildMemberInfo(QWidget* parent)
{
    const TakeOutOrderDetailModel& o = *_order;
    const QString gender = ordercards::genderText(o.memberSex, QStringLiteral("2"));
    // Missing points leave the value empty instead of showing 0, unlike the amounts on the other
    // cards.
    const QString points = o.point ? QString::number(*o.point) : QString();
    return ordercards::memberBlock(QStringLiteral("takeOutMemberBlock"), QString(),
                                   line("str_huiyuanxingmingg", false, o.memberName.value_or(QString()), nullptr),
                                   {line("str_shoujihaoo", false, o.customerPhone.value_or(QString()), nullptr),
                                    line("str_xingbeii", false, gender, nullptr),
                                    line("str_huiyuandengjii", false, o.levelName.value_or(QString()), nullptr),
                                    line("str_take_out_order_info_get_point", false, points, nullptr)},
                                   parent);
}

// The refund test and _showTaxColumn decide the columns here and the cells in buildGoodsItem. Both
// have to use the same two conditions, or values end up under the wrong heading.
QWidget* TakeOutOrderDetailsPage::buildGoodsHeader(QWidget* parent)
{
    const bool refund = TakeOutOrderCommonHandler::isRefundOrder(_order->status, _order->originalOrderNo);
    const QStringList keys
        = ordercards::goodsHeaderKeys(refund, {"str_xiaoshoujia", "str_tuihuojia", "str_tuikuanjine2"}, _showTaxColumn);
    return ordercards::goodsHeader(keys, QStringLiteral("takeOutGoodsHeader"), parent);
}

// Both unit prices include the add-ons' shares. Two teas at list price 12 and sale price 10, with
// 2 portions of pearls at 2 and 1: list 12 + 2 = 14, sale 10 + 1 = 11, row total 22, discount (14
// - 11) x 2 = 6. For a refund order the sale price is the refund price.
QWidget* TakeOutOrderDetailsPage::buildGoodsItem(const TakeOutCommodityVOS& goods, QWidget* parent)
{
    const bool refund = TakeOutOrderCommonHandler::isRefundOrder(_order->status, _order->originalOrderNo);
    const double count = goods.count.value_or(0.0);
    const double listPrice = TakeOutOrderCommonHandler::computeOrderGoodsOriginalSellPrice(goods);
    const double salePrice = TakeOutOrderCommonHandler::computeOrderGoodsSellPrice(goods, refund);
    auto* item = new QWidget(parent);
    item->setObjectName(QStringLiteral("takeOutGoodsRow"));
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(8), SizeAdapter::w(24), 0);
    column->setSpacing(SizeAdapter::w(6));
    auto* cells = new QHBoxLayout;
    cells->setSpacing(SizeAdapter::w(8));
    // A missing count leaves its cell empty but is reckoned as 0, so the row's total shows 0.
    QStringList values{goods.name.value_or(QString()),
                       goods.specification.value_or(QString()),
                       goods.count ? NumberUtil::formatDoubleNumber(count, 0, false).value_or(QString()) : QString(),
                       NumberUtil::money(listPrice),
                       NumberUtil::money(salePrice),
                       NumberUtil::money(ArithmeticComputor::multiply(salePrice, count))};
    if (_showTaxColumn)
        values << NumberUtil::money(goods.rateAmount.value_or(0.0));
    // A refund row ends after 6 cells, or 7 with tax; other rows have 9 or 10. The empty cell
    // holds its column open so that the discount and the total after it stay in place.
    if (!refund)
        values << QString()
               << NumberUtil::money(
                      ArithmeticComputor::multiply(ArithmeticComputor::subtract(listPrice, salePrice), count))
               << NumberUtil::money(ArithmeticComputor::multiply(salePrice, count));
    for (int i = 0; i < values.size(); ++i) {
        QLabel* cell = orderrows::cell(values[i], item, i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        // With the width hint ignored, the stretch shares alone set the column widths. Otherwise a
        // long goods name would widen its own row and push its cells out of line with the rows
        // above and below.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cells->addWidget(cell, i == 0 ? OrderGoodsItemWidget::kNameShare : OrderGoodsItemWidget::kColumnShare);
    }
    column->addLayout(cells);
    const QString sunId = goods.sunId.value_or(QString());
    // "[]" is a list without add-ons; without this test the row would show the caption with
    // nothing behind it.
    if (!sunId.isEmpty() && sunId != QStringLiteral("[]")) {
        // Read from the line's links, not from "charging", so it shows the number in each link
        // even where filterOrderGoodsList has split the add-on line between several goods.
        QLabel* addOns = line("str_jialiao", false, takeOutAddOnText(goods.sunId), item, 0xFF999999);
        addOns->setObjectName(QStringLiteral("takeOutGoodsAddOns"));
        column->addWidget(addOns);
    }
    if (!goods.wayValueName.value_or(QString()).isEmpty()) {
        QLabel* practice = line("str_goods_info_practice_hint", true, *goods.wayValueName, item, 0xFF999999);
        practice->setObjectName(QStringLiteral("takeOutGoodsPractice"));
        column->addWidget(practice);
    }
    column->addWidget(ordercards::hline(item));
    return item;
}
