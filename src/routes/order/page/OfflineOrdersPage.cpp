#include "routes/order/page/OfflineOrdersPage.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "routes/base/PagedList.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDateRangePickerDialog.h"
#include "routes/base/dialog/GetDialog.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/order/OfflineOrderController.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/service/OrderRequests.h"
#include "routes/order/widget/OrderListParts.h"
#include "utils/Clock.h"
#include "utils/DateFormatUtil.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "widgets/DashLine.h"
#include "widgets/DropDownFilterWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/TextEditingController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kOfflineOrdersPagePlace = QStringLiteral("OfflineOrdersPage");
constexpr QRgb kDark = 0xFF2C2D33;
constexpr QRgb kTypeRed = 0xFFFF5B3C;
constexpr QRgb kSelectedRow = 0xFFEDEFF2;
const char* const kTypeKeys[OfflineOrdersPage::kTypeCount]
    = {"str_quanbudingdan",   "str_xianxiaxiaoshou", "str_xianxiatuihuo",
       "str_huiyuanchongzhi", "str_qiandanxiaoshou", "str_zizushouying"};

using orderlist::divider;
using orderlist::label;

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

OfflineOrdersPage::OfflineOrdersPage(QWidget* parent)
    : BaseNoTitlePage(parent)
    , _searchController(new TextEditingController(QString(), this))
    , _dropDownController(std::make_unique<DropDownFilterController>())
{
    setObjectName(QStringLiteral("OfflineOrdersPage"));
    for (const char* key : kTypeKeys)
        _typeNames << Messages::text(key);
    _endDate = Clock::today();
    _startDate = _endDate.addDays(-6);
}

OfflineOrdersPage::~OfflineOrdersPage() = default;

QString OfflineOrdersPage::customerLine(const OfflineOrderSimpleBean& order)
{
    const QString colon = QStringLiteral("\uFF1A");
    if (order.number && !order.number->isEmpty())
        return Messages::text("str_order_list_order_info_plate_number") + colon + *order.number;
    if (order.deskName && !order.deskName->isEmpty())
        return Messages::text("str_order_list_order_info_desk_name") + colon + *order.deskName;
    const QString phone = order.customerPhone.value_or(QString());
    if (phone.size() >= 2)
        return Messages::join(Messages::text("str_member_common"), phone);
    return phone;
}

QString OfflineOrdersPage::listTime(const std::optional<QString>& createTime)
{
    return DateFormatUtil::formatString(createTime, DateFormatUtil::formatShortYmdHns()).value_or(QString());
}

void OfflineOrdersPage::initState()
{
    BaseNoTitlePage::initState();
    initPageSourceController();
    // Every completed payment reloads the list as a pull-down would.
    connect(&OfflineOrderController::instance(), &OfflineOrderController::counterChanged, this, [this] {
        if (!isDisposed())
            _pagedList->refreshController()->callRefresh();
    });
}

void OfflineOrdersPage::initPageSourceController()
{
    PagedList::Fetch fetch = [this](int page) {
        return orderrequests::queryOrders(
            orderrequests::listQuery(page, _selectedType, _keyword, _startDate, _endDate));
    };
    _pagedList = new PagedList(
        this, std::move(fetch), [this](const Json& answer, bool firstPage) { return onPage(answer, firstPage); },
        [this] { redrawRows(); });
}

void OfflineOrdersPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    refreshDataSource(true);
}

void OfflineOrdersPage::refreshDataSource(bool showOverlay)
{
    _pagedList->reload(showOverlay);
}

std::optional<PageModel> OfflineOrdersPage::onPage(const Json& answer, bool firstPage)
{
    std::optional<PageModel> page = PageModel::fromJson(answer);
    if (!page)
        page = PageModel{};
    if (firstPage)
        _orders.clear();
    if (const auto items = page->items<OfflineOrderSimpleBean>())
        for (const OfflineOrderSimpleBean& order : *items)
            _orders.push_back(order);
    MLog::d(kOfflineOrdersPagePlace, QStringLiteral("orders shown"), QString::number(_orders.size()));
    return page;
}

void OfflineOrdersPage::search()
{
    if (orderlist::takeKeyword(_searchController, _searchField, _keyword, this))
        refreshDataSource(true);
}

void OfflineOrdersPage::clearSearch()
{
    _keyword.reset();
    refreshDataSource(false);
}

void OfflineOrdersPage::selectType(int index)
{
    _dropDownController->dismiss();
    if (index < 0 || index >= kTypeCount)
        return;
    _selectedType = index;
    redrawFilterBar();
    refreshDataSource(true);
}

void OfflineOrdersPage::showDateRangePicker()
{
    QPointer<OfflineOrdersPage> self(this);
    orderlist::pickDays(this, _searchField, [self](QDate start, QDate end) { self->setDateRange(start, end); });
}

void OfflineOrdersPage::setDateRange(const QDate& start, const QDate& end)
{
    _startDate = start;
    _endDate = end;
    redrawFilterBar();
    refreshDataSource(true);
}

void OfflineOrdersPage::onTapOrder(int index)
{
    if (index < 0 || index >= int(_orders.size()))
        return;
    const OfflineOrderSimpleBean& order = _orders[size_t(index)];
    if (order.id && _selectedOrderId == order.id)
        return;
    std::optional<qint64> previous = _selectedOrderId;
    _selectedOrderId = order.id;
    for (int i = 0; i < int(_orders.size()); ++i)
        if ((previous && _orders[size_t(i)].id == previous) || i == index)
            restyleRow(i);
    PaneNavigator::replaceAllIn(this, kNavigatorId, new OrderDetailsPage(order));
}

QWidget* OfflineOrdersPage::buildContentWidget()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitle(content));
    column->addWidget(buildSearchView(content));
    column->addWidget(buildScreenView(content));
    column->addWidget(divider(content));

    auto* listArea = new QWidget(content);
    auto* stack = new QGridLayout(listArea);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(buildOrderListWidget(listArea), 0, 0);
    QWidget* dropDown = buildDropDownView(listArea);
    stack->addWidget(dropDown, 0, 0);
    dropDown->raise();
    column->addWidget(listArea, 1);
    redrawFilterBar();
    return content;
}

QWidget* OfflineOrdersPage::buildTitle(QWidget* parent)
{
    return orderlist::title(Messages::text("str_dingdan"), QStringLiteral("ordersTitle"), parent);
}

QWidget* OfflineOrdersPage::buildSearchView(QWidget* parent)
{
    const orderlist::SearchRow row = orderlist::searchRow(
        parent, _searchController, QStringLiteral("orders"), [this] { search(); }, [this] { clearSearch(); });
    _searchField = row.field;
    return row.bar;
}

QWidget* OfflineOrdersPage::buildScreenView(QWidget* parent)
{
    _filterRow = orderlist::filterRow(
        parent, QStringLiteral("orders"), [this] { _dropDownController->show(); }, [this] { showDateRangePicker(); });
    return _filterRow.bar;
}

void OfflineOrdersPage::redrawFilterBar()
{
    orderlist::redrawFilterRow(_filterRow, _typeNames.value(_selectedType), _dropDownOpen, dayText(_startDate),
                               dayText(_endDate));
}

QWidget* OfflineOrdersPage::buildDropDownView(QWidget* parent)
{
    _dropDown = new DropDownFilterWidget(
        [this](bool open) {
            _dropDownOpen = open;
            redrawFilterBar();
        },
        [this] {
            QList<QWidget*> rows;
            for (int i = 0; i < kTypeCount; ++i)
                rows << buildOrderTypeWidget(i);
            return rows;
        },
        _dropDownController.get(), parent);
    _dropDown->setObjectName(QStringLiteral("ordersTypePanel"));
    return _dropDown;
}

QWidget* OfflineOrdersPage::buildOrderTypeWidget(int index)
{
    return orderlist::panelRow(_typeNames.value(index), index == _selectedType,
                               QStringLiteral("ordersType_%1").arg(index), [this, index] { selectType(index); });
}

QWidget* OfflineOrdersPage::buildOrderListWidget(QWidget* parent)
{
    return _rowColumn.build(_pagedList, parent, QStringLiteral("ordersList"), QStringLiteral("ordersRefresh"));
}

void OfflineOrdersPage::redrawRows()
{
    _rowColumn.sync(
        _orders.size(), _pagedList->paging().isFirstPage(),
        [this](int index, QWidget* parent) { return buildOrderItem(index, parent); },
        [this](int index) { restyleRow(index); });
}

QWidget* OfflineOrdersPage::buildOrderItem(int index, QWidget* parent)
{
    const OfflineOrderSimpleBean& order = _orders[size_t(index)];
    auto* item = new TapArea({}, parent);
    item->setObjectName(QStringLiteral("orderRow"));
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(14), SizeAdapter::w(24), 0);
    column->setSpacing(SizeAdapter::w(8));

    auto* first = new QHBoxLayout;
    first->addWidget(label(Messages::text("str_dingdanhaom") + order.orderNo.value_or(QString()), 0xFF333333, 22, item,
                           QStringLiteral("orderRowNumber")),
                     1);
    first->addWidget(label(QStringLiteral("\u203A"), 0xFF999999, 28, item));
    column->addLayout(first);
    column->addWidget(orderlist::rowDash(item));

    auto* second = new QHBoxLayout;
    second->addWidget(label(listTime(order.createTime), 0xFF666666, 20, item, QStringLiteral("orderRowTime")), 1);
    const QString type = OrderCommonHandler::getOrderType(order.isOrder, order.orderType.value_or(0));
    second->addWidget(label(type, kTypeRed, 20, item, QStringLiteral("orderRowType")));
    column->addLayout(second);

    auto* third = new QHBoxLayout;
    third->addWidget(label(customerLine(order), 0xFF666666, 20, item, QStringLiteral("orderRowCustomer")), 1);
    const QString paid = NumberUtil::money(order.paidAmount, Constant::rmb_sysbol());
    third->addWidget(label(paid, 0xFF333333, 24, item, QStringLiteral("orderRowAmount")));
    column->addLayout(third);
    column->addSpacing(SizeAdapter::w(14));
    auto* bottom = divider(item);
    bottom->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(bottom);

    item->setOnTap([this, item] {
        const int at = _rowColumn.indexOf(item);
        if (at >= 0)
            onTapOrder(at);
    });
    return item;
}

void OfflineOrdersPage::restyleRow(int index)
{
    const std::vector<QWidget*>& rows = _rowColumn.rows();
    if (index < 0 || index >= int(rows.size()) || index >= int(_orders.size()))
        return;
    const bool selected = _selectedOrderId && _orders[size_t(index)].id == _selectedOrderId;
    auto* row = static_cast<TapArea*>(rows[size_t(index)]);
    row->setFill(QColor(selected ? kSelectedRow : 0xFFFFFFFF));
    if (auto* type = row->findChild<QLabel*>(QStringLiteral("orderRowType")))
        type->setStyleSheet(Theme::textSheet(selected ? kDark : kTypeRed, SizeAdapter::w(20)));
    row->setProperty("selected", selected);
}

#include "moc_OfflineOrdersPage.cpp"
