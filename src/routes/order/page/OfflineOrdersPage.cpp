/*
 * Fills the generic order list frame with the shop's orders. The frame drives paging and calls
 * back here for the query, for storing a page and for building rows; this class keeps the loaded
 * orders and the chosen type. A changed type or a completed payment leads to a new load, whose
 * first page replaces the stored orders. Rows and opened details are addressed by index into that
 * store, so an index is good only until the next first page arrives.
 */
#include "routes/order/page/OfflineOrdersPage.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "utils/StringUtil.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/dialog/UnknownAttemptsDialog.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/order/OfflineOrderController.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/service/OrderRequests.h"
#include "utils/DateFormatUtil.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr QRgb kTypeRed = 0xFFFF5B3C;
// The position in this table is also the type number passed to orderrequests::listQuery.
// Reordering the keys would change what each panel row filters, not just its caption.
const char* const kTypeKeys[OfflineOrdersPage::kTypeCount]
    = {"str_quanbudingdan",   "str_xianxiaxiaoshou", "str_xianxiatuihuo",
       "str_huiyuanchongzhi", "str_qiandanxiaoshou", "str_zizushouying"};

using orderlist::label;

} // namespace

OfflineOrdersPage::OfflineOrdersPage(QWidget* parent)
    : OrderListFrame({"str_dingdan", QStringLiteral("orders"), QStringLiteral("ordersTypePanel"),
                      QStringLiteral("orderRowType"), false},
                     parent)
{
    setObjectName(QStringLiteral("OfflineOrdersPage"));
    // Filled in table order, so that _typeNames, the panel rows and _selectedType share one index.
    for (const char* key : kTypeKeys)
        _typeNames << Messages::text(key);
    // The last seven days, until the cashier picks days.
    setDaysUpToToday(6);
}

OfflineOrdersPage::~OfflineOrdersPage() = default;

// The first detail present wins: plate number, then table, then phone. An order with number "A12"
// and deskName "T3" shows only the plate. A phone shorter than two characters is returned bare,
// without caption or mask, so an order with none of the three gives an empty line.
QString OfflineOrdersPage::customerLine(const OfflineOrderSimpleBean& order)
{
    const QString colon = punctuation::colon();
    if (order.number && !order.number->isEmpty())
        return Messages::text("str_order_list_order_info_plate_number") + colon + *order.number;
    if (order.deskName && !order.deskName->isEmpty())
        return Messages::text("str_order_list_order_info_desk_name") + colon + *order.deskName;
    const QString phone = order.customerPhone.value_or(QString());
    // Masked as on the member bar: the list is on a screen the customer may see.
    if (phone.size() >= 2)
        return punctuation::captioned(Messages::text("str_member_common"), StringUtil::maskPhone(phone));
    return phone;
}

QString OfflineOrdersPage::listTime(const std::optional<QString>& createTime)
{
    return DateFormatUtil::formatString(createTime, DateFormatUtil::formatShortYmdHns()).value_or(QString());
}

void OfflineOrdersPage::initState()
{
    OrderListFrame::initState();
    // The closure captures the page object, not the filter values, so each request reads type,
    // keyword and days as they stand when that page is asked for.
    startPaging([this](int page) {
        return orderrequests::queryOrders(
            orderrequests::listQuery(page, _selectedType, _keyword, _startDate, endDay()));
    });
    // Every completed payment reloads the list as a pull-down would.
    connect(&OfflineOrderController::instance(), &OfflineOrderController::counterChanged, this, [this] {
        // The connection lasts as long as this object does, so a page already marked disposed must
        // be stopped here from starting a load.
        if (!isDisposed())
            pullToRefresh();
    });
}

void OfflineOrdersPage::takePage(const PageModel& page, bool firstPage)
{
    // Clearing comes before the items are looked at, so a first page without items leaves the list
    // empty instead of showing the old orders. Later pages are appended in the order received.
    if (firstPage)
        _orders.clear();
    if (const auto items = page.items<OfflineOrderSimpleBean>())
        for (const OfflineOrderSimpleBean& order : *items)
            _orders.push_back(order);
}

// The panel closes even for an index out of range, but then the filter and the list stay as they
// were: with six types, 0 to 5 are accepted and 6 is not. _selectedType must be set before
// filterChanged, since the query reads it.
void OfflineOrdersPage::selectType(int index)
{
    dismissPanel();
    if (index < 0 || index >= kTypeCount)
        return;
    _selectedType = index;
    filterChanged();
}

QList<QWidget*> OfflineOrdersPage::panelRows()
{
    QList<QWidget*> rows;
    // The index is captured by value, so each row keeps its own number for the tap after the loop
    // has ended.
    for (int i = 0; i < kTypeCount; ++i)
        rows << orderlist::panelRow(_typeNames.value(i), i == _selectedType, QStringLiteral("ordersType_%1").arg(i),
                                    [this, i] { selectType(i); });
    return rows;
}

void OfflineOrdersPage::openOrder(int index)
{
    // The index must lie within _orders. The page starts from the list's order, and _details is a
    // QPointer, so it turns null by itself when the pane destroys the page.
    _details = new OrderDetailsPage(_orders[size_t(index)]);
    PaneNavigator::replaceAllIn(this, kNavigatorId, _details);
}

void OfflineOrdersPage::readOpenOrderAgain(bool byTap)
{
    // With no details open there is nothing to read. The flag is inverted on the way: a tap passes
    // false to readAgain, a reload without a tap passes true.
    if (_details)
        _details->readAgain(!byTap);
}

// The same red as on the kind label in buildOrderItem; the two must stay equal for a row to keep
// its colour.
QRgb OfflineOrdersPage::kindColourAt(int) const
{
    return kTypeRed;
}

QWidget* OfflineOrdersPage::buildOrderItem(int index, QWidget* parent)
{
    // The reference is used only while the row is being built. No handler may keep it, because
    // takePage can clear or reallocate the vector.
    const OfflineOrderSimpleBean& order = _orders[size_t(index)];
    auto* item = new TapArea({}, parent);
    item->setObjectName(QStringLiteral("orderRow"));
    RowTexts texts;
    texts.number = label(punctuation::captioned(Messages::text("str_dingdanhaom"), order.orderNo.value_or(QString())),
                         0xFF333333, 22, item, QStringLiteral("orderRowNumber"));
    texts.time = label(listTime(order.createTime), 0xFF666666, 20, item, QStringLiteral("orderRowTime"));
    texts.kind = label(OrderCommonHandler::getOrderType(order.isOrder, order.orderType.value_or(0)), kTypeRed, 20, item,
                       QStringLiteral("orderRowType"));
    texts.info = label(customerLine(order), 0xFF666666, 20, item, QStringLiteral("orderRowCustomer"));
    texts.amount = label(NumberUtil::money(order.paidAmount, Constant::rmb_sysbol()), 0xFF333333, 24, item,
                         QStringLiteral("orderRowAmount"));
    return fillRow(item, texts);
}

QWidget* OfflineOrdersPage::belowTitle(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("unknownAttemptsButton"));
    SizeAdapter::bindFixedHeight(button, 52);
    SizeAdapter::bind(button, [button] {
        // The two-argument arg() fills %1 and %2 in one pass, then the single ones fill %3 and %4
        // in turn, so the order of the calls matters.
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                             "border-radius: %3px; font-size: %4px; }")
                                  .arg(Theme::css(Theme::unknownMarkGround), Theme::css(Theme::unknownMark))
                                  .arg(SizeAdapter::w(8))
                                  .arg(SizeAdapter::w(22)));
    });
    // One closure sets both text and visibility, so the number shown and the decision to hide
    // cannot drift apart: 0 attempts hides the button, 1 or more shows it.
    const auto redraw = [button] {
        const std::size_t count = postattempts::unknownHere().size();
        button->setText(Messages::text(QStringLiteral("str_unknown_attempts_button"), {QString::number(count)}));
        button->setVisible(count > 0);
    };
    // Run once by hand, since the signals below report only later changes. They use the button as
    // context, so they stop with it.
    redraw();
    connect(postattempts::Notifier::instance(), &postattempts::Notifier::changed, button, redraw);
    connect(&Messages::instance(), &Messages::localeChanged, button, redraw);
    connect(button, &QPushButton::clicked, this, [this] { UnknownAttemptsDialog::open(this); });
    return button;
}

#include "moc_OfflineOrdersPage.cpp"
