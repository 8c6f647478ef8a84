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

QLabel* label(const QString& text, QRgb colour, int designPx, QWidget* parent, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(Theme::textSheet(colour, SizeAdapter::w(designPx)));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    return line;
}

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
        return Messages::text("str_member_common") + phone;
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
    const QString text = _searchController->text();
    _keyword = text;
    if (text.isEmpty()) {
        ToastMan::show(Messages::text("str_ddhbnwk"), this);
        return;
    }
    if (_searchField)
        _searchField->editor()->clearFocus();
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
    if (_searchField)
        _searchField->editor()->clearFocus();
    QPointer<OfflineOrdersPage> self(this);
    auto* dialog = new CommonDateRangePickerDialog(DateRangePickerSelectionMode::Range, [self](QDate start, QDate end) {
        if (self && !self->isDisposed())
            self->setDateRange(start, end);
    });
    GetDialog::show(this, dialog);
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
    QLabel* title = label(Messages::text("str_dingdan"), 0xFF333333, 26, parent, QStringLiteral("ordersTitle"));
    title->setAlignment(Qt::AlignCenter);
    SizeAdapter::bindFixedHeight(title, 80);
    return title;
}

QWidget* OfflineOrdersPage::buildSearchView(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), SizeAdapter::w(12));
    row->setSpacing(SizeAdapter::w(12));
    CommonEditTextWidgetOptions options;
    options.hintText = Messages::text("str_srddhcx");
    options.textStyle = TextStyle(22, QColor(0xFF333333));
    options.showRemoveIcon = true;
    options.borderRadius = 8;
    options.backgroundColor = QColor(0xFFF5F6F8);
    options.cleanButtonClicked = [this] { clearSearch(); };
    _searchField
        = new CommonEditTextWidget(QColor(0xFFF5F6F8), DesignInsets{16, 0, 8, 0}, _searchController, 56, options, bar);
    _searchField->setObjectName(QStringLiteral("ordersSearchField"));
    row->addWidget(_searchField, 1);
    auto* button = new QPushButton(Messages::text("str_susuo"), bar);
    button->setObjectName(QStringLiteral("ordersSearchButton"));
    SizeAdapter::bindFixedSize(button, 100, 56);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                                         "%2px; font-size: %3px; }")
                              .arg(Theme::css(Theme::primary))
                              .arg(SizeAdapter::w(8))
                              .arg(SizeAdapter::w(22)));
    connect(button, &QPushButton::clicked, this, &OfflineOrdersPage::search);
    row->addWidget(button);
    return bar;
}

QWidget* OfflineOrdersPage::buildScreenView(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    SizeAdapter::bindFixedHeight(bar, 64);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    row->setSpacing(SizeAdapter::w(8));
    _typeButton = new QPushButton(bar);
    _typeButton->setObjectName(QStringLiteral("ordersTypeFilter"));
    _typeButton->setFlat(true);
    _typeButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; text-align: left; %1 }").arg(Theme::textSheet(0xFF333333, 22)));
    connect(_typeButton, &QPushButton::clicked, this, [this] { _dropDownController->show(); });
    row->addWidget(_typeButton);
    row->addStretch(1);
    const QString chipSheet = QStringLiteral("QPushButton { background: #F5F6F8; border: none; border-radius: %1px; "
                                             "padding: 0 %2px; color: #333333; font-size: %3px; }")
                                  .arg(SizeAdapter::w(18))
                                  .arg(SizeAdapter::w(14))
                                  .arg(SizeAdapter::w(20));
    _startChip = new QPushButton(bar);
    _startChip->setObjectName(QStringLiteral("ordersStartDate"));
    _endChip = new QPushButton(bar);
    _endChip->setObjectName(QStringLiteral("ordersEndDate"));
    for (QPushButton* chip : {_startChip, _endChip}) {
        chip->setStyleSheet(chipSheet);
        SizeAdapter::bindFixedHeight(chip, 40);
        connect(chip, &QPushButton::clicked, this, &OfflineOrdersPage::showDateRangePicker);
    }
    row->addWidget(_startChip);
    row->addWidget(label(Messages::text("str_zhi"), 0xFF666666, 20, bar));
    row->addWidget(_endChip);
    return bar;
}

void OfflineOrdersPage::redrawFilterBar()
{
    if (_typeButton)
        _typeButton->setText(_typeNames.value(_selectedType)
                             + (_dropDownOpen ? QStringLiteral("  \u25B2") : QStringLiteral("  \u25BC")));
    if (_startChip)
        _startChip->setText(dayText(_startDate));
    if (_endChip)
        _endChip->setText(dayText(_endDate));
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
    const bool selected = index == _selectedType;
    auto* button = new TapArea([this, index] { selectType(index); });
    button->setObjectName(QStringLiteral("ordersType_%1").arg(index));
    SizeAdapter::bindFixedHeight(button, 64);
    button->setFill(Qt::white);
    button->setBottomBorder(QColor(0xFFEEEEEE));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    row->addWidget(label(_typeNames.value(index), selected ? 0xFF222222 : 0xFF888888, 22, button), 1);
    if (selected)
        row->addWidget(label(QStringLiteral("\u2713"), Theme::primary, 24, button, QStringLiteral("ordersTypeCheck")));
    return button;
}

QWidget* OfflineOrdersPage::buildOrderListWidget(QWidget* parent)
{
    auto* listView = new QWidget;
    listView->setObjectName(QStringLiteral("ordersList"));
    _list = new QVBoxLayout(listView);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(0);
    _list->addStretch(1);
    SmartRefreshListWidget* refresh = _pagedList->buildListWidget(listView, parent);
    refresh->setObjectName(QStringLiteral("ordersRefresh"));
    return refresh;
}

void OfflineOrdersPage::redrawRows()
{
    if (!_list)
        return;
    QWidget* listView = _list->parentWidget();
    // A first page replaces the rows; a later page adds its own below the others.
    if (_orders.size() < _rows.size() || _pagedList->paging().isFirstPage()) {
        for (QWidget* row : _rows) {
            _list->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
        _rows.clear();
    }
    while (_rows.size() < _orders.size()) {
        QWidget* row = buildOrderItem(int(_rows.size()), listView);
        _list->insertWidget(_list->count() - 1, row);
        _rows.push_back(row);
        restyleRow(int(_rows.size()) - 1);
    }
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
    auto* dash = new DashLine(1, QColor(0xFFDDDDDD), 4, item);
    dash->setFixedHeight(1);
    dash->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(dash);

    auto* second = new QHBoxLayout;
    second->addWidget(label(listTime(order.createTime), 0xFF666666, 20, item, QStringLiteral("orderRowTime")), 1);
    const QString type = OrderCommonHandler::getOrderType(order.isOrder, order.orderType.value_or(0));
    second->addWidget(label(type, kTypeRed, 20, item, QStringLiteral("orderRowType")));
    column->addLayout(second);

    auto* third = new QHBoxLayout;
    third->addWidget(label(customerLine(order), 0xFF666666, 20, item, QStringLiteral("orderRowCustomer")), 1);
    const QString paid = Constant::rmb_sysbol() + NumberUtil::money(order.paidAmount);
    third->addWidget(label(paid, 0xFF333333, 24, item, QStringLiteral("orderRowAmount")));
    column->addLayout(third);
    column->addSpacing(SizeAdapter::w(14));
    auto* bottom = divider(item);
    bottom->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(bottom);

    item->setOnTap([this, item] {
        const auto at = std::find(_rows.begin(), _rows.end(), item);
        if (at != _rows.end())
            onTapOrder(int(at - _rows.begin()));
    });
    return item;
}

void OfflineOrdersPage::restyleRow(int index)
{
    if (index < 0 || index >= int(_rows.size()) || index >= int(_orders.size()))
        return;
    const bool selected = _selectedOrderId && _orders[size_t(index)].id == _selectedOrderId;
    auto* row = static_cast<TapArea*>(_rows[size_t(index)]);
    row->setFill(QColor(selected ? kSelectedRow : 0xFFFFFFFF));
    if (auto* type = row->findChild<QLabel*>(QStringLiteral("orderRowType")))
        type->setStyleSheet(Theme::textSheet(selected ? kDark : kTypeRed, SizeAdapter::w(20)));
    row->setProperty("selected", selected);
}

#include "moc_OfflineOrdersPage.cpp"
