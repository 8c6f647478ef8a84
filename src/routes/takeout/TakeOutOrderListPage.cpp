#include "routes/takeout/TakeOutOrderListPage.h"

#include "common/Constant.h"
#include "common/Global.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "routes/base/PagedList.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ScrollAnchor.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDateRangePickerDialog.h"
#include "routes/base/dialog/GetDialog.h"
#include "routes/common/database/takeout/service/TakeOutNewOrderService.h"
#include "routes/takeout/TakeOutRequests.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "widgets/DropDownFilterWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/TextEditingController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTakeOutListPlace = QStringLiteral("TakeOutOrderListPage");
constexpr QRgb kTakeOutDark = 0xFF2C2D33;
constexpr QRgb kTakeOutRed = 0xFFFF5B3C;
constexpr QRgb kTakeOutOrange = 0xFFFDA30B;
constexpr QRgb kTakeOutSelectedRow = 0xFFEDEFF2;
constexpr QRgb kTakeOutDefaultText = 0xFF333333;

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
    const int d = SizeAdapter::w(12);
    dot->setFixedSize(d, d);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(Theme::css(kTakeOutRed)).arg(d / 2));
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    return dot;
}

} // namespace

TakeOutOrderListPage::TakeOutOrderListPage(QWidget* parent)
    : BaseNoTitlePage(parent)
    , _searchController(new TextEditingController(QString(), this))
    , _dropDownController(std::make_unique<DropDownFilterController>())
    , _statuses(TakeOutOrderTypeDatasource::getOrderAllStatus())
{
    setObjectName(QStringLiteral("TakeOutOrderListPage"));
    _startDate = Clock::today().addDays(-365);
}

TakeOutOrderListPage::~TakeOutOrderListPage() = default;

void TakeOutOrderListPage::setDetailsFactory(DetailsFactory factory)
{
    takeOutDetailsFactory() = std::move(factory);
}

QString TakeOutOrderListPage::infoLine(const TakeOutOrderModel& row)
{
    const QString colon = QStringLiteral("\uFF1A");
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
    return phone.size() > 1 ? Messages::text("str_huiyuan") + phone : phone;
}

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
    BaseNoTitlePage::initState();
    PagedList::Fetch fetch = [this](int page) {
        return takeoutrequests::queryOrderPage(
            takeoutrequests::listQuery(page, _selectedStatus, _keyword, _startDate, endDay(), Global::getShopId()));
    };
    _pagedList = new PagedList(
        this, std::move(fetch), [this](const Json& answer, bool firstPage) { return onPage(answer, firstPage); },
        [this] { redrawRows(); });
    QPointer<TakeOutOrderListPage> self(this);
    _refreshSubscription
        = EventManager::instance().on<RefreshTakeOutOrderListEvent>([self](const RefreshTakeOutOrderListEvent&) {
              if (self && !self->isDisposed())
                  self->refreshKeepingPlace();
          });
}

void TakeOutOrderListPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    refreshDataSource(true);
}

void TakeOutOrderListPage::dispose()
{
    _refreshSubscription.cancel();
    BaseNoTitlePage::dispose();
}

QDate TakeOutOrderListPage::endDay() const
{
    return _chosenEndDate.value_or(Clock::today());
}

void TakeOutOrderListPage::doQuery(bool showOverlay)
{
    _pagedList->query(showOverlay);
}

void TakeOutOrderListPage::refreshDataSource(bool showOverlay)
{
    _pagedList->reload(showOverlay);
}

std::optional<PageModel> TakeOutOrderListPage::onPage(const Json& answer, bool firstPage)
{
    std::optional<PageModel> page = PageModel::fromJson(answer);
    if (!page)
        page = PageModel{};
    if (firstPage)
        _orders.clear();
    if (page->content)
        for (const Json& item : *page->content)
            if (auto row = fromJson<TakeOutOrderModel>(item))
                _orders.push_back(std::move(*row));
    MLog::d(kTakeOutListPlace, QStringLiteral("orders shown"), QString::number(_orders.size()));
    return page;
}

void TakeOutOrderListPage::search()
{
    if (orderlist::takeKeyword(_searchController, _searchField, _keyword, this))
        refreshDataSource(true);
}

void TakeOutOrderListPage::clearSearch()
{
    _keyword.reset();
    refreshDataSource(false);
}

void TakeOutOrderListPage::selectStatus(qint64 code)
{
    _dropDownController->dismiss();
    _selectedStatus = code;
    redrawFilterBar();
    refreshDataSource(true);
}

void TakeOutOrderListPage::showDateRangePicker()
{
    QPointer<TakeOutOrderListPage> self(this);
    orderlist::pickDays(this, _searchField, [self](QDate start, QDate end) { self->setDateRange(start, end); });
}

void TakeOutOrderListPage::setDateRange(const QDate& start, const QDate& end)
{
    _startDate = start;
    _chosenEndDate = end;
    redrawFilterBar();
    refreshDataSource(true);
}

bool TakeOutOrderListPage::hasDot(const TakeOutOrderModel& row) const
{
    if (row.status != 2 || !row.orderNo)
        return false;
    return TakeOutNewOrderService().queryOrderReadStatus(Global::getShopId(), *row.orderNo) == 0;
}

void TakeOutOrderListPage::onTapOrder(int index)
{
    if (index < 0 || index >= int(_orders.size()))
        return;
    const TakeOutOrderModel row = _orders[size_t(index)];
    if (row.id && _selectedOrderId == row.id)
        return;
    const std::optional<qint64> previous = _selectedOrderId;
    _selectedOrderId = row.id;
    if (row.orderNo)
        TakeOutNewOrderService().modifyReadStatus(Global::getShopId(), *row.orderNo);
    for (int i = 0; i < int(_orders.size()); ++i)
        if ((previous && _orders[size_t(i)].id == previous) || i == index)
            restyleRow(i);
    if (const DetailsFactory& factory = takeOutDetailsFactory())
        if (QWidget* details = factory(row))
            PaneNavigator::replaceAllIn(this, kNavigatorId, details);
}

QWidget* TakeOutOrderListPage::buildContentWidget()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(orderlist::title(Messages::text("str_waimai"), QStringLiteral("takeOutTitle"), content));
    const orderlist::SearchRow search = orderlist::searchRow(
        content, _searchController, QStringLiteral("takeOut"), [this] { this->search(); }, [this] { clearSearch(); });
    _searchField = search.field;
    column->addWidget(search.bar);
    _filterRow = orderlist::filterRow(
        content, QStringLiteral("takeOut"), [this] { _dropDownController->show(); }, [this] { showDateRangePicker(); });
    column->addWidget(_filterRow.bar);
    column->addWidget(orderlist::divider(content));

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

void TakeOutOrderListPage::redrawFilterBar()
{
    orderlist::redrawFilterRow(_filterRow, TakeOutOrderTypeDatasource::findStatusNameByCode(_selectedStatus),
                               _dropDownOpen, takeoutrequests::dayText(_startDate), takeoutrequests::dayText(endDay()));
}

QWidget* TakeOutOrderListPage::buildDropDownView(QWidget* parent)
{
    _dropDown = new DropDownFilterWidget(
        [this](bool open) {
            _dropDownOpen = open;
            redrawFilterBar();
        },
        [this] {
            QList<QWidget*> rows;
            for (const TakeOutOrderStatus& status : _statuses) {
                const qint64 code = status.code;
                rows << orderlist::panelRow(status.name, code == _selectedStatus,
                                            QStringLiteral("takeOutStatus_%1").arg(code),
                                            [this, code] { selectStatus(code); });
            }
            return rows;
        },
        _dropDownController.get(), parent);
    _dropDown->setObjectName(QStringLiteral("takeOutStatusPanel"));
    return _dropDown;
}

QWidget* TakeOutOrderListPage::buildOrderListWidget(QWidget* parent)
{
    QWidget* list
        = _rowColumn.build(_pagedList, parent, QStringLiteral("takeOutList"), QStringLiteral("takeOutRefresh"));
    if (auto* refresh = qobject_cast<SmartRefreshListWidget*>(list))
        _anchor = new ScrollAnchor(refresh);
    return list;
}

void TakeOutOrderListPage::refreshKeepingPlace()
{
    _keepPlace = true;
    if (_anchor) {
        const std::vector<ScrollAnchor::Seen> seen = _anchor->rowsInView(_rowColumn.rows());
        if (!seen.empty())
            _anchor->hold(_rowColumn.rows()[size_t(seen.front().index)], seen.front().y);
    }
    _pagedList->refreshController()->callRefresh();
}

void TakeOutOrderListPage::redrawRows()
{
    const bool firstPage = _pagedList->paging().isFirstPage();
    // The orders in view before the first page's rows are built again, with where they show.
    std::vector<std::pair<qint64, int>> seen;
    if (firstPage && _keepPlace && _anchor)
        for (const ScrollAnchor::Seen& s : _anchor->rowsInView(_rowColumn.rows()))
            if (const QVariant id = _rowColumn.rows()[size_t(s.index)]->property("orderId"); id.isValid())
                seen.emplace_back(id.toLongLong(), s.y);
    if (firstPage)
        _keepPlace = false;
    _rowColumn.sync(
        _orders.size(), firstPage, [this](int index, QWidget* parent) { return buildOrderItem(index, parent); },
        [this](int index) { restyleRow(index); });
    if (!firstPage || !_anchor)
        return;
    // The topmost of them still listed stays where it was; the others follow it.
    for (const auto& [id, y] : seen)
        for (QWidget* row : _rowColumn.rows())
            if (row->property("orderId") == QVariant(id)) {
                _anchor->hold(row, y);
                return;
            }
    _anchor->release();
}

QWidget* TakeOutOrderListPage::buildOrderItem(int index, QWidget* parent)
{
    const TakeOutOrderModel& row = _orders[size_t(index)];
    auto* item = new TapArea({}, parent);
    item->setObjectName(QStringLiteral("takeOutRow"));
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(14), SizeAdapter::w(24), 0);
    column->setSpacing(SizeAdapter::w(8));

    auto* first = new QHBoxLayout;
    first->setSpacing(SizeAdapter::w(8));
    if (hasDot(row))
        first->addWidget(unreadDot(item));
    // The texts at the left give way (they end in "…") so that the status and the amount at
    // the right always show whole.
    first->addWidget(orderlist::elidingLabel(Messages::text("str_dingdanhaoo") + row.orderNo.value_or(QString()),
                                             kTakeOutDefaultText, 22, item, QStringLiteral("takeOutRowNumber")),
                     1);
    first->addWidget(orderlist::label(QStringLiteral("\u203A"), 0xFF999999, 28, item));
    column->addLayout(first);
    column->addWidget(orderlist::rowDash(item));

    auto* second = new QHBoxLayout;
    second->addWidget(orderlist::elidingLabel(row.createTime.value_or(QString()), 0xFF666666, 20, item,
                                              QStringLiteral("takeOutRowTime")),
                      1);
    second->addWidget(orderlist::label(TakeOutOrderTypeDatasource::findStatusNameByCode(row.status.value_or(0)),
                                       statusColour(row.status), 20, item, QStringLiteral("takeOutRowStatus")));
    column->addLayout(second);

    auto* third = new QHBoxLayout;
    third->addWidget(orderlist::elidingLabel(infoLine(row), 0xFF666666, 20, item, QStringLiteral("takeOutRowInfo")), 1);
    const QString paid = NumberUtil::money(row.paidAmount, Constant::rmb_sysbol());
    third->addWidget(orderlist::label(paid, kTakeOutDefaultText, 24, item, QStringLiteral("takeOutRowAmount")));
    column->addLayout(third);
    column->addSpacing(SizeAdapter::w(14));
    column->addWidget(orderlist::divider(item));

    // The row opens the order it shows, wherever the list holds that order now.
    if (row.id)
        item->setProperty("orderId", *row.id);
    item->setOnTap([this, item, id = row.id] {
        int at = _rowColumn.indexOf(item);
        if (id) {
            const auto found = std::find_if(_orders.begin(), _orders.end(),
                                            [&](const TakeOutOrderModel& order) { return order.id == id; });
            at = found == _orders.end() ? -1 : int(found - _orders.begin());
        }
        if (at >= 0)
            onTapOrder(at);
    });
    return item;
}

void TakeOutOrderListPage::restyleRow(int index)
{
    const std::vector<QWidget*>& rows = _rowColumn.rows();
    if (index < 0 || index >= int(rows.size()) || index >= int(_orders.size()))
        return;
    const TakeOutOrderModel& order = _orders[size_t(index)];
    const bool selected = _selectedOrderId && order.id == _selectedOrderId;
    auto* row = static_cast<TapArea*>(rows[size_t(index)]);
    row->setFill(QColor(selected ? kTakeOutSelectedRow : 0xFFFFFFFF));
    if (auto* status = row->findChild<QLabel*>(QStringLiteral("takeOutRowStatus")))
        status->setStyleSheet(
            Theme::textSheet(selected ? kTakeOutDark : statusColour(order.status), SizeAdapter::w(20)));
    if (selected)
        if (auto* dot = row->findChild<QLabel*>(QStringLiteral("takeOutUnreadDot")))
            dot->hide();
    row->setProperty("selected", selected);
}

#include "moc_TakeOutOrderListPage.cpp"
