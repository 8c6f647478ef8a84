// The cards of the order details page.
#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "utils/StringUtil.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/service/OrderDetailsHandler.h"
#include "routes/order/widget/OrderCardParts.h"
#include "routes/order/widget/OrderGoodsItemWidget.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonText.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Handler = OrderDetailsHandler;

using ordercards::blank;
using ordercards::halves;
using ordercards::line;
using ordercards::titleButton;

} // namespace

// The row is an empty widget, the title and the action box, the outer two with stretch 1. The
// title bar can be built before an order is there, while the card builders below dereference
// _order and need it set.
QWidget* OrderDetailsPage::buildTitle(QWidget* parent)
{
    const ordercards::TitleBar head = ordercards::titleBar(parent, QStringLiteral("orderDetailsTitle"));
    QWidget* bar = head.bar;
    QHBoxLayout* row = head.row;
    // Two sides of one share keep the title centred; the buttons' side widens to their words.
    row->addWidget(new QWidget(bar), 1);
    row->addWidget(head.title);
    auto* actions = new QWidget(bar);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(SizeAdapter::w(12));
    // The leading stretch pushes the buttons to the right edge of their half.
    actionRow->addStretch(1);
    // _order is tested first because showRefundButton needs the order itself. Without an order
    // only the print button appears.
    if (_order && Handler::showRefundButton(*_order)) {
        // One flag picks both caption and width, because the whole-order caption needs more room:
        // 160 design units instead of 112.
        const bool whole = _order->isTogether == true;
        QPushButton* refund = titleButton(Messages::text(whole ? "str_order_detail_whole_order_refund" : "str_tuihuo"),
                                          QStringLiteral("orderRefundButton"), whole ? 160 : 112, actions);
        connect(refund, &QPushButton::clicked, this, &OrderDetailsPage::onRefundTap);
        actionRow->addWidget(refund);
    }
    QPushButton* print = titleButton(Messages::text("str_dayin"), QStringLiteral("orderPrintButton"), 112, actions);
    connect(print, &QPushButton::clicked, this, &OrderDetailsPage::onPrintTap);
    actionRow->addWidget(print);
    row->addWidget(actions, 1);
    return bar;
}

// The card is laid out from top to bottom: paired lines, the amount column, then the optional tax
// line with the bottom row. The helpers called here read the same _order.
QWidget* OrderDetailsPage::buildOrderBaseInfo(QWidget* parent)
{
    const OrderDetailBean& o = *_order;
    // A refund record has its money shown by buildRefundInfo, so this flag drops the amount column
    // here, and buildBottomLine makes the same test for itself.
    const bool refundRecord = Handler::isRefundRecord(o);
    const ordercards::InfoCard base = ordercards::infoCard(parent, QStringLiteral("orderBaseCard"));
    QWidget* c = base.card;
    QVBoxLayout* info = base.info;
    info->addWidget(line("str_dingdanhao", false, o.orderNo.value_or(QString()), c));
    info->addLayout(halves(line("str_order_info_cashier", true, o.createName.value_or(QString()), c),
                           line("str_chuangjianshijian", false, Handler::createTimeText(o.createTime), c)));
    info->addLayout(
        halves(line("str_order_info_order_status", true, Handler::statusText(o), c),
               line("str_dingdanleixin", false, OrderCommonHandler::getOrderType(o.isOrder, o.orderType), c)));
    info->addLayout(halves(line("str_order_info_shopping_guide", true, o.salesman.value_or(QString()), c),
                           line("str_yijiaren", false, o.bargainerName.value_or(QString()), c)));
    // Only payWay 7 names a person who signed the bill. Otherwise a blank fills the right half, so
    // the number plate keeps its place on the left.
    QWidget* signBill = o.payWay == 7
        ? static_cast<QWidget*>(line("str_sign_bill_person", true, o.creditName.value_or(QString()), c))
        : blank(c);
    info->addLayout(halves(line("str_order_info_number_plate", true, o.number.value_or(QString()), c), signBill));
    if (!refundRecord)
        ordercards::addAmounts(base, buildAmountColumn(c), 2);
    // Null when _isShuifei is off, so closeInfoCard gets no tax line at all. With it on, an order
    // without tax text still shows the line, with "0.00".
    QWidget* tax = _isShuifei
        ? line("str_common_tax_amount", true,
               OrderCommonHandler::getOrderTaxAmountInfoString(o).value_or(QStringLiteral("0.00")), c)
        : nullptr;
    ordercards::closeInfoCard(base, tax, buildBottomLine(c));
    return c;
}

// A grid of five rows in two halves. Blanks hold the empty cells, so amounts in the right half
// stay under each other; a new amount should take a blank or come as a further pair.
QWidget* OrderDetailsPage::buildAmountColumn(QWidget* parent)
{
    const OrderDetailBean& o = *_order;
    const ordercards::CardColumn amounts = ordercards::linesBox(parent, QStringLiteral("orderAmountColumn"));
    QWidget* box = amounts.card;
    QVBoxLayout* column = amounts.column;
    column->addLayout(
        halves(blank(box), line("str_order_info_should_receive_amount", true, Handler::amount(o.totalPrice), box)));
    // When packAmount tests false, both halves are blank but the row is still added, so the rows
    // below are at the same position in either case.
    column->addLayout(
        halves(blank(box),
               o.packAmount ? static_cast<QWidget*>(line("str_dabaofei", false, Handler::amount(o.packAmount), box))
                            : blank(box)));
    column->addLayout(halves(line("str_order_info_reduce_amount", true, Handler::amount(o.priceReduce), box),
                             line("str_huiyuandikou", false, Handler::amount(o.pointDeductionAmount), box)));
    column->addLayout(halves(line("str_order_info_discount_amount", true, Handler::amount(o.discount), box),
                             line("str_molin", false, Handler::amount(o.wipeZero), box)));
    column->addLayout(halves(line("str_order_fees_amount", true, Handler::amount(o.commission), box), blank(box)));
    return box;
}

// The payment type takes the free width with stretch 1, which moves the amounts to the right edge.
QWidget* OrderDetailsPage::buildBottomLine(QWidget* parent)
{
    const OrderDetailBean& o = *_order;
    const ordercards::CardRow bottom = ordercards::bottomBox(parent);
    QWidget* box = bottom.card;
    QHBoxLayout* row = bottom.row;
    QLabel* payType = line("str_zhifufangshi", false, QString(), box);
    payType->setObjectName(QStringLiteral("orderPayType"));
    // setText replaces the whole label, including the caption line() was given, so the row shows
    // exactly what getPayType returns.
    payType->setText(Handler::getPayType(o));
    row->addWidget(payType, 1);
    // A refund record ends here with the payment type alone; received, change and net amounts
    // belong to a sale.
    if (Handler::isRefundRecord(o))
        return box;
    // givenBalance appears for orderType 2 only and stands before the other amounts, so for other
    // types the row simply starts at the received amount.
    if (o.orderType == 2)
        row->addWidget(line("str_order_info_give_amount", true, Handler::amount(o.givenBalance), box));
    row->addWidget(line("str_shoukuan2", false, Handler::amount(Handler::receivedAmount(o)), box));
    row->addWidget(line("str_zhaolin2", false, Handler::amount(o.changes), box));
    row->addWidget(line("str_shishoujine2", false, Handler::amount(Handler::actualReceived(o)), box, Theme::alertRed));
    return box;
}

QWidget* OrderDetailsPage::buildRefundInfo(QWidget* parent)
{
    const OrderDetailBean& o = *_order;
    // Null means no card, so the caller has to test the result before placing it. buildTableInfo
    // and buildAutoCashierInfo answer the same way.
    if (!Handler::isRefundRecord(o))
        return nullptr;
    const auto [c, row] = ordercards::rowCard(parent, QStringLiteral("orderRefundCard"), 24);
    const QString symbol = Constant::rmb_sysbol();
    row->addWidget(line("str_tuikuanjinee", false, NumberUtil::money(o.refundAmount, symbol), c));
    // Presence is tested before the value is read. A missing fee and a fee of 0 both leave the
    // line out, while 1.5 shows it; buildAmountColumn, by contrast, lists the fee in either case.
    if (o.commission && *o.commission != 0)
        row->addWidget(line("str_order_fees_amount", true, NumberUtil::money(o.commission, symbol), c));
    row->addWidget(line("str_yuanshidingdan", false, o.originalOrderNo.value_or(QString()), c), 1);
    return c;
}

QWidget* OrderDetailsPage::buildTableInfo(QWidget* parent)
{
    const OrderDetailBean& o = *_order;
    // The table's id decides, not its number: an order with tableId but no tableNumber still gets
    // the card, with an empty name.
    if (!o.tableId)
        return nullptr;
    const auto [c, column] = ordercards::columnCard(parent, QStringLiteral("orderTableCard"));
    column->addWidget(line("str_order_list_order_info_desk_name", true, o.tableNumber.value_or(QString()), c));
    // An unknown number of diners stays empty instead of reading as "0".
    const QString diners = o.dinnerNumber ? QString::number(*o.dinnerNumber) : QString();
    column->addLayout(halves(line("str_jiucanrenshu2", false, diners, c),
                             line("str_jiucanfangshi2", false, Handler::diningMethod(o.dinnerType), c)));
    column->addWidget(line("str_beizhum", false, o.remark.value_or(QString()), c));
    return c;
}

QWidget* OrderDetailsPage::buildAutoCashierInfo(QWidget* parent)
{
    const OrderDetailBean& o = *_order;
    // Only orderType 8 has this card. An order of that type without orderOfflineField still gets
    // it, with an empty meal number.
    if (o.orderType != 8)
        return nullptr;
    const auto [c, row] = ordercards::rowCard(parent, QStringLiteral("orderSelfServiceCard"));
    const QString takeMeal = o.orderOfflineField ? o.orderOfflineField->takeMealNum.value_or(QString()) : QString();
    row->addLayout(halves(line("str_qucanhao", false, takeMeal, c),
                          line("str_jiucanfangshi2", false, Handler::diningMethod(o.dinnerType), c)));
    return c;
}

QWidget* OrderDetailsPage::buildMemberAndGoodsInfo(QWidget* parent)
{
    const auto [c, column] = ordercards::goodsCard(parent, QStringLiteral("orderGoodsCard"));
    // The phone on the order decides, not _member, so the block also appears while no member
    // details are held. An absent phone and an empty one are treated alike.
    if (!_order->customerPhone.value_or(QString()).isEmpty())
        column->addWidget(buildMemberInfo(c));
    column->addWidget(buildGoodsHeader(c));
    // One row per entry of _goods, in its order; with no goods the card holds just the header.
    for (int i = 0; i < int(_goods.size()); ++i)
        column->addWidget(buildGoodsItem(i, c));
    return c;
}

QWidget* OrderDetailsPage::buildMemberInfo(QWidget* parent)
{
    // Without a member an empty bean stands in, so the lines are still built with empty values.
    // The points come from the order and do not depend on the member.
    const MemberInfoBean member = _member.value_or(MemberInfoBean{});
    const QString gender = ordercards::genderText(member.sex, QStringLiteral("0"));
    // The lines are created with a null parent and belong to no widget until memberBlock places
    // them, so none may be built here and then left out of the call.
    return ordercards::memberBlock(
        QStringLiteral("orderMemberBlock"), member.imageUrl.value_or(QString()),
        line("str_huyuanxinmin", false, member.name.value_or(QString()), nullptr),
        {line("str_shoujihao2", false, StringUtil::maskPhone(member.phone.value_or(QString())), nullptr),
         line("str_xinbie2", false, gender, nullptr),
         line("str_kahao", false, member.cardNo.value_or(QString()), nullptr),
         line("str_huiyuandengjii", false, member.memberLevelName.value_or(QString()), nullptr),
         line("str_huodejifen", false, Handler::pointsEarned(*_order), nullptr)},
        parent);
}

QWidget* OrderDetailsPage::buildGoodsHeader(QWidget* parent)
{
    // The refund flag and _isShuifei choose the header's columns, and buildGoodsItem passes the
    // same two to each row. Change them together, or captions and values no longer line up.
    const bool refundRecord = Handler::isRefundRecord(*_order);
    const QStringList keys = ordercards::goodsHeaderKeys(
        refundRecord,
        {"str_order_info_goods_list_sales_price", "str_jinhuojia", "str_order_info_goods_list_refund_amount"},
        _isShuifei);
    return ordercards::goodsHeader(keys, QStringLiteral("orderGoodsHeader"), parent);
}

QWidget* OrderDetailsPage::buildGoodsItem(int index, QWidget* parent)
{
    // The index must lie within _goods; the loop in buildMemberAndGoodsInfo keeps it there.
    return new OrderGoodsItemWidget(_goods[size_t(index)], Handler::isRefundRecord(*_order), _isShuifei, parent);
}
