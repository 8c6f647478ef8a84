#include "routes/order/widget/OrderListFrame.h"

#include "languagepack/Messages.h"
#include "routes/base/ScrollAnchor.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/TapArea.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "widgets/CommonPadding.h"
#include "widgets/DropDownFilterWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/TextEditingController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kOrderListSelectedKind = 0xFF2C2D33;
constexpr QRgb kOrderListSelectedRow = 0xFFEDEFF2;

QString orderListDay(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

OrderListFrame::OrderListFrame(Look look, QWidget* parent)
    : BaseNoTitlePage(parent)
    , _look(std::move(look))
    , _searchController(new TextEditingController(QString(), this))
    , _dropDownController(std::make_unique<DropDownFilterController>())
{
}

OrderListFrame::~OrderListFrame() = default;

void OrderListFrame::startPaging(PagedList::Fetch fetch)
{
    auto fromToday = [this, fetch = std::move(fetch)](int page) {
        // A new list (a pull-down, a search, a payment) asks up to the clock's day: a till left
        // open past midnight lists the new day's orders.
        if (page <= 1)
            followToday();
        return fetch(page);
    };
    _pagedList = new PagedList(
        this, std::move(fromToday), [this](const Json& answer, bool firstPage) { return onPage(answer, firstPage); },
        [this] { redrawRows(); });
}

void OrderListFrame::setDaysUpToToday(int daysBefore)
{
    _daysBeforeToday = daysBefore;
    _today = QDate();
    followToday();
}

void OrderListFrame::followToday()
{
    const QDate today = Clock::today();
    if (_chosenEndDate || today == _today)
        return;
    _today = today;
    _startDate = today.addDays(-_daysBeforeToday);
    redrawFilterBar();
}

void OrderListFrame::pullToRefresh()
{
    _keepPlace = true;
    // A list at its top stays there, so the orders that came in show first; a scrolled one
    // keeps its rows in place, the refresh header about to open included.
    _keepTop = _anchor && _anchor->atTop();
    if (_anchor && !_keepTop) {
        const std::vector<ScrollAnchor::Seen> seen = _anchor->rowsInView(_rowColumn.rows());
        if (!seen.empty())
            _anchor->hold(_rowColumn.rows()[size_t(seen.front().index)], seen.front().y);
    } else if (_anchor) {
        _anchor->release();
    }
    _pagedList->refreshController()->callRefresh();
}

void OrderListFrame::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    refreshDataSource(true);
}

void OrderListFrame::refreshDataSource(bool showOverlay)
{
    _pagedList->reload(showOverlay);
}

std::optional<PageModel> OrderListFrame::onPage(const Json& answer, bool firstPage)
{
    std::optional<PageModel> page = PageModel::fromJson(answer);
    if (!page)
        page = PageModel{};
    takePage(*page, firstPage);
    if (firstPage)
        readOpenOrderAgain(false);
    MLog::d(objectName(), QStringLiteral("orders shown"), QString::number(orderCount()));
    return page;
}

void OrderListFrame::search()
{
    if (orderlist::takeKeyword(_searchController, _searchField, _keyword, this))
        refreshDataSource(true);
}

void OrderListFrame::clearSearch()
{
    _keyword.reset();
    refreshDataSource(false);
}

void OrderListFrame::dismissPanel()
{
    _dropDownController->dismiss();
}

void OrderListFrame::filterChanged()
{
    redrawFilterBar();
    refreshDataSource(true);
}

void OrderListFrame::showDateRangePicker()
{
    QPointer<OrderListFrame> self(this);
    orderlist::pickDays(this, _searchField, [self](QDate start, QDate end) { self->setDateRange(start, end); });
}

void OrderListFrame::setDateRange(const QDate& start, const QDate& end)
{
    _startDate = start;
    _chosenEndDate = end;
    filterChanged();
}

QDate OrderListFrame::endDay() const
{
    return _chosenEndDate.value_or(_today.isValid() ? _today : Clock::today());
}

bool OrderListFrame::isSelected(int index) const
{
    return _selectedOrderId && orderIdAt(index) == _selectedOrderId;
}

void OrderListFrame::onTapOrder(int index)
{
    if (index < 0 || index >= orderCount())
        return;
    const std::optional<qint64> id = orderIdAt(index);
    if (id && _selectedOrderId == id) {
        // The order may have changed since it was opened (collected, returned elsewhere).
        readOpenOrderAgain(true);
        return;
    }
    const std::optional<qint64> previous = _selectedOrderId;
    _selectedOrderId = id;
    for (int i = 0; i < orderCount(); ++i)
        if ((previous && orderIdAt(i) == previous) || i == index)
            restyleRow(i);
    openOrder(index);
}

QWidget* OrderListFrame::buildContentWidget()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        orderlist::title(Messages::text(_look.titleKey), _look.prefix + QStringLiteral("Title"), content));
    if (QWidget* under = belowTitle(content)) {
        auto* box = new QVBoxLayout;
        DesignInsets{24, 0, 24, 12}.applyTo(box);
        box->addWidget(under);
        column->addLayout(box);
    }
    const orderlist::SearchRow searchBar = orderlist::searchRow(
        content, _searchController, _look.prefix, [this] { search(); }, [this] { clearSearch(); });
    _searchField = searchBar.field;
    column->addWidget(searchBar.bar);
    _filterRow = orderlist::filterRow(
        content, _look.prefix, [this] { _dropDownController->show(); }, [this] { showDateRangePicker(); });
    column->addWidget(_filterRow.bar);
    column->addWidget(orderlist::divider(content));

    auto* listArea = new QWidget(content);
    auto* stack = new QGridLayout(listArea);
    stack->setContentsMargins(0, 0, 0, 0);
    QWidget* list = _rowColumn.build(_pagedList, listArea, _look.prefix + QStringLiteral("List"),
                                     _look.prefix + QStringLiteral("Refresh"));
    if (auto* refresh = qobject_cast<SmartRefreshListWidget*>(list))
        _anchor = new ScrollAnchor(refresh);
    stack->addWidget(list, 0, 0);
    QWidget* dropDown = buildDropDownView(listArea);
    stack->addWidget(dropDown, 0, 0);
    dropDown->raise();
    column->addWidget(listArea, 1);
    redrawFilterBar();
    return content;
}

void OrderListFrame::redrawFilterBar()
{
    orderlist::redrawFilterRow(_filterRow, filterText(), _dropDownOpen, orderListDay(_startDate),
                               orderListDay(endDay()));
}

QWidget* OrderListFrame::buildDropDownView(QWidget* parent)
{
    _dropDown = new DropDownFilterWidget(
        [this](bool open) {
            _dropDownOpen = open;
            redrawFilterBar();
        },
        [this] { return panelRows(); }, _dropDownController.get(), parent);
    _dropDown->setObjectName(_look.panelName);
    return _dropDown;
}

void OrderListFrame::redrawRows()
{
    const bool firstPage = _pagedList->paging().isFirstPage();
    // The orders in view before the first page's rows are built again, with where they show.
    std::vector<std::pair<qint64, int>> seen;
    const bool keepTop = firstPage && _keepPlace && _keepTop;
    if (firstPage && _keepPlace && !keepTop && _anchor)
        for (const ScrollAnchor::Seen& s : _anchor->rowsInView(_rowColumn.rows()))
            if (const QVariant id = _rowColumn.rows()[size_t(s.index)]->property("orderId"); id.isValid())
                seen.emplace_back(id.toLongLong(), s.y);
    if (firstPage) {
        _keepPlace = false;
        _keepTop = false;
    }
    _rowColumn.sync(
        size_t(orderCount()), firstPage,
        [this](int index, QWidget* parent) {
            QWidget* row = buildOrderItem(index, parent);
            if (const std::optional<qint64> id = orderIdAt(index))
                row->setProperty("orderId", *id);
            return row;
        },
        [this](int index) { restyleRow(index); });
    if (!firstPage || !_anchor)
        return;
    if (keepTop) {
        _anchor->toTop();
        return;
    }
    // The topmost of them still listed stays where it was; the others follow it.
    for (const auto& [id, y] : seen)
        for (QWidget* row : _rowColumn.rows())
            if (row->property("orderId") == QVariant(id)) {
                _anchor->hold(row, y);
                return;
            }
    _anchor->release();
}

TapArea* OrderListFrame::fillRow(TapArea* row, const RowTexts& texts)
{
    auto* column = new QVBoxLayout(row);
    auto* first = new QHBoxLayout;
    auto* gap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The insets follow the window's scale as the texts do.
    SizeAdapter::bind(row, [column, first, gap, markSlot = _look.markSlot] {
        column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(14), SizeAdapter::w(24), 0);
        column->setSpacing(SizeAdapter::w(8));
        if (markSlot)
            first->setSpacing(SizeAdapter::w(8));
        gap->changeSize(0, SizeAdapter::w(14), QSizePolicy::Minimum, QSizePolicy::Fixed);
        column->invalidate();
    });
    if (texts.mark)
        first->addWidget(texts.mark);
    first->addWidget(texts.number, 1);
    first->addWidget(orderlist::label(QStringLiteral("\u203A"), 0xFF999999, 28, row));
    column->addLayout(first);
    column->addWidget(orderlist::rowDash(row));

    auto* second = new QHBoxLayout;
    second->addWidget(texts.time, 1);
    second->addWidget(texts.kind);
    column->addLayout(second);

    auto* third = new QHBoxLayout;
    third->addWidget(texts.info, 1);
    third->addWidget(texts.amount);
    column->addLayout(third);
    column->addSpacerItem(gap);
    auto* bottom = orderlist::divider(row);
    bottom->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(bottom);

    row->setOnTap([this, row] {
        const int at = _rowColumn.indexOf(row);
        if (at >= 0)
            onTapOrder(at);
    });
    return row;
}

void OrderListFrame::restyleRow(int index)
{
    const std::vector<QWidget*>& rows = _rowColumn.rows();
    if (index < 0 || index >= int(rows.size()) || index >= orderCount())
        return;
    const bool selected = isSelected(index);
    auto* row = static_cast<TapArea*>(rows[size_t(index)]);
    row->setFill(QColor(selected ? kOrderListSelectedRow : 0xFFFFFFFF));
    if (auto* kind = row->findChild<QLabel*>(_look.kindName))
        kind->setStyleSheet(Theme::textSheet(selected ? kOrderListSelectedKind : kindColourAt(index)));
    restyleMore(row, selected);
    row->setProperty("selected", selected);
}

void OrderListFrame::restyleMore(QWidget*, bool) { }

void OrderListFrame::readOpenOrderAgain(bool) { }

QWidget* OrderListFrame::belowTitle(QWidget*)
{
    return nullptr;
}

#include "moc_OrderListFrame.cpp"
