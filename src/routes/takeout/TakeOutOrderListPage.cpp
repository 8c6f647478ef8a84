/*
 * Feeds the shared order list frame with the shop's online orders. The callback given to
 * startPaging builds each query from the filter fields held here and in the frame, and takePage
 * decodes the answer into _orders. The index-based overrides then read rows, ids and colours from
 * that vector, so an index is only good until the next first page replaces it. Changing the
 * status, a refresh event or a booked return all lead to a new load. Opening a row marks its order
 * as read and hands a copy to the installed details hook.
 */
#include "routes/takeout/TakeOutOrderListPage.h"

#include "common/Constant.h"
#include "common/Global.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "utils/StringUtil.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/common/HeldReturnsWatch.h"
#include "routes/common/database/takeout/service/TakeOutNewOrderService.h"
#include "routes/takeout/TakeOutRequests.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>

namespace {

constexpr QRgb kTakeOutRed = 0xFFFF5B3C;
constexpr QRgb kTakeOutOrange = 0xFFFDA30B;
constexpr QRgb kTakeOutDefaultText = 0xFF333333;

// Being a local static, the hook is built on first use, so it can be set from any start-up code.
// It stays an empty function until setDetailsFactory is called.
TakeOutOrderListPage::DetailsFactory& takeOutDetailsFactory()
{
    static TakeOutOrderListPage::DetailsFactory installed;
    return installed;
}

// The unread dot: a red disc.
QWidget* unreadDot(QWidget* parent)
{
    auto* dot = new QLabel(parent);
    dot->setObjectName(QStringLiteral("takeOutUnreadDot"));
    SizeAdapter::bind(dot, [dot] {
        const int d = SizeAdapter::w(12);
        dot->setFixedSize(d, d);
        // Half the side as the radius turns the square into a disc: a side of 12 gives 6px.
        dot->setStyleSheet(
            QStringLiteral("background: %1; border-radius: %2px;").arg(Theme::css(kTakeOutRed)).arg(d / 2));
    });
    // Presses on the dot fall through to the row below it, so tapping the dot opens the order like
    // the rest of the row.
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    return dot;
}

} // namespace

TakeOutOrderListPage::TakeOutOrderListPage(QWidget* parent)
    : OrderListFrame({"str_waimai", QStringLiteral("takeOut"), QStringLiteral("takeOutStatusPanel"),
                      QStringLiteral("takeOutRowStatus"), true},
                     parent)
    , _statuses(TakeOutOrderTypeDatasource::getOrderAllStatus())
{
    setObjectName(QStringLiteral("TakeOutOrderListPage"));
    setDaysUpToToday(365);
}

TakeOutOrderListPage::~TakeOutOrderListPage() = default;

void TakeOutOrderListPage::setDetailsFactory(DetailsFactory factory)
{
    takeOutDetailsFactory() = std::move(factory);
}

// Once a desk name or meal code is present the order source decides: 5 shows the desk, 6 the meal
// code, and another source gives an empty line, not the phone. The phone is used only when both
// are empty. An empty phone comes back without a caption, so the row never shows the member
// caption alone.
QString TakeOutOrderListPage::infoLine(const TakeOutOrderModel& row)
{
    const QString colon = punctuation::colon();
    const QString desk = row.deskName.value_or(QString());
    const QString meal = row.mealCode.value_or(QString());
    if (!desk.isEmpty() || !meal.isEmpty()) {
        if (row.orderSource == 5)
            return Messages::text("str_order_list_order_info_desk_name") + colon + desk;
        if (row.orderSource == 6)
            return Messages::text("str_order_list_order_info_meal_code") + colon + meal;
        return QString();
    }
    const QString phone = row.customerPhone.value_or(QString());
    // Masked as on the member bar.
    return phone.size() > 1 ? punctuation::captioned(Messages::text("str_huiyuan"), StringUtil::maskPhone(phone))
                            : phone;
}

// A missing status counts as 0 and takes the default text colour, as do codes not listed here.
QRgb TakeOutOrderListPage::statusColour(std::optional<qint64> status)
{
    switch (status.value_or(0)) {
    case 2:
    case 6:
    case 10: return kTakeOutOrange;
    case 3:
    case 4:
    case 7:
    case 8: return kTakeOutRed;
    case 5: return Theme::primary;
    default: return kTakeOutDefaultText;
    }
}

void TakeOutOrderListPage::initState()
{
    OrderListFrame::initState();
    // The filter fields are read at each call, not copied now, so a new status, keyword or date
    // counts from the next query without registering the callback again.
    startPaging([this](int page) {
        return takeoutrequests::queryOrderPage(
            takeoutrequests::listQuery(page, _selectedStatus, _keyword, _startDate, endDay(), Global::getShopId()));
    });
    // Two guards are needed: the pointer turns null when the page is deleted, and isDisposed
    // covers the time between dispose and deletion.
    QPointer<TakeOutOrderListPage> self(this);
    _refreshSubscription
        = EventManager::instance().on<RefreshTakeOutOrderListEvent>([self](const RefreshTakeOutOrderListEvent&) {
              if (self && !self->isDisposed())
                  self->pullToRefresh();
          });
    // An online order's return found booked from the list of unknown posts: its row reads it.
    new HeldReturnsWatch(
        HeldReturnsWatch::onlineReturns(),
        [this] {
            if (!isDisposed())
                pullToRefresh();
        },
        this);
}

void TakeOutOrderListPage::dispose()
{
    // Cancelled before the frame is taken down, so that no refresh event starts a reload on a page
    // that is closing.
    _refreshSubscription.cancel();
    OrderListFrame::dispose();
}

void TakeOutOrderListPage::doQuery(bool showOverlay)
{
    _pagedList->query(showOverlay);
}

// Page 1 replaces the rows and later pages are appended. A first page without content therefore
// empties the list. An item that can't be decoded is left out, so orderCount can be lower than the
// number of items received.
void TakeOutOrderListPage::takePage(const PageModel& page, bool firstPage)
{
    if (firstPage)
        _orders.clear();
    if (page.content)
        for (const Json& item : *page.content)
            if (auto row = fromJson<TakeOutOrderModel>(item))
                _orders.push_back(std::move(*row));
}

void TakeOutOrderListPage::selectStatus(qint64 code)
{
    dismissPanel();
    // Stored before filterChanged, because both the query callback and filterText read this field.
    _selectedStatus = code;
    filterChanged();
}

QString TakeOutOrderListPage::filterText() const
{
    return TakeOutOrderTypeDatasource::findStatusNameByCode(_selectedStatus);
}

QList<QWidget*> TakeOutOrderListPage::panelRows()
{
    QList<QWidget*> rows;
    for (const TakeOutOrderStatus& status : _statuses) {
        // Copied out of the loop variable, since the tap handler runs long after the loop has
        // ended.
        const qint64 code = status.code;
        rows << orderlist::panelRow(status.name, code == _selectedStatus, QStringLiteral("takeOutStatus_%1").arg(code),
                                    [this, code] { selectStatus(code); });
    }
    return rows;
}

// Only a row with status 2 and an order number is looked up; the early return spares the
// read-status query for the others. A dot needs a stored read status of exactly 0.
bool TakeOutOrderListPage::hasDot(const TakeOutOrderModel& row) const
{
    if (row.status != 2 || !row.orderNo)
        return false;
    return TakeOutNewOrderService().queryOrderReadStatus(Global::getShopId(), *row.orderNo) == 0;
}

void TakeOutOrderListPage::openOrder(int index)
{
    // A copy, not a reference: _orders may be refilled while the details page is being built or
    // shown. The index has to be valid, as it isn't checked here.
    const TakeOutOrderModel row = _orders[size_t(index)];
    // Marked as read even when no details hook is installed. An order without a number has no key
    // to mark and is simply opened.
    if (row.orderNo)
        TakeOutNewOrderService().modifyReadStatus(Global::getShopId(), *row.orderNo);
    if (const DetailsFactory& factory = takeOutDetailsFactory())
        if (QWidget* details = factory(row))
            PaneNavigator::replaceAllIn(this, kNavigatorId, details);
}

// The text widgets are created with the row item as their parent, and fillRow places them. The
// mark is set only when the order is due a dot, so the unread lookup runs each time a row is
// built.
QWidget* TakeOutOrderListPage::buildOrderItem(int index, QWidget* parent)
{
    const TakeOutOrderModel& row = _orders[size_t(index)];
    auto* item = new TapArea({}, parent);
    item->setObjectName(QStringLiteral("takeOutRow"));
    RowTexts texts;
    if (hasDot(row))
        texts.mark = unreadDot(item);
    // The texts at the left give way (they end in "…") so that the status and the amount at
    // the right always show whole.
    texts.number = orderlist::elidingLabel(
        punctuation::captioned(Messages::text("str_dingdanhaoo"), row.orderNo.value_or(QString())), kTakeOutDefaultText,
        22, item, QStringLiteral("takeOutRowNumber"));
    // The time reads whole; a long status takes a second line beside it instead.
    texts.time
        = orderlist::label(row.createTime.value_or(QString()), 0xFF666666, 20, item, QStringLiteral("takeOutRowTime"));
    texts.kind = orderlist::label(TakeOutOrderTypeDatasource::findStatusNameByCode(row.status.value_or(0)),
                                  statusColour(row.status), 20, item, QStringLiteral("takeOutRowStatus"));
    texts.kind->setWordWrap(true);
    texts.kind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    texts.info = orderlist::elidingLabel(infoLine(row), 0xFF666666, 20, item, QStringLiteral("takeOutRowInfo"));
    texts.amount = orderlist::label(NumberUtil::money(row.paidAmount, Constant::rmb_sysbol()), kTakeOutDefaultText, 24,
                                    item, QStringLiteral("takeOutRowAmount"));
    return fillRow(item, texts);
}

// Hides the dot of the selected row without rebuilding it. The search goes by the object name set
// in unreadDot, so the two names must stay equal. Deselecting doesn't bring the dot back.
void TakeOutOrderListPage::restyleMore(QWidget* row, bool selected)
{
    if (selected)
        if (auto* dot = row->findChild<QLabel*>(QStringLiteral("takeOutUnreadDot")))
            dot->hide();
}

#include "moc_TakeOutOrderListPage.cpp"
