/*
 * Shows the shop's members page by page in a searchable table and leads from it to the detail, the
 * login and the register form. A typed key is stored at once, but the reload waits for a one-shot
 * timer that each change starts again. onPage keeps _rows in step with the answers, and redrawRows
 * turns _rows into widgets, with _shownRows marking how many are already drawn. initState has to
 * run before buildChildWidget and before any reload, because both use the _pagedList made there.
 */
#include "routes/member/MemberArchivesDialog.h"
#include "widgets/Theme.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "routes/base/PagedList.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/member/MemberEventHandler.h"
#include "routes/member/MemberArchiveRequests.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberRegisterAndModifyDialog.h"
#include "routes/member/MemberWidgets.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/TextEditingController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <type_traits>

using memberwidgets::button;
using memberwidgets::text;

namespace {

const QString kMemberArchivesDialogPlace = QStringLiteral("MemberArchivesDialog");

// Column shares of the width, in the order of the header.
constexpr int kShares[] = {142, 130, 114, 114, 88, 124, 120};
// Language keys of the heads, matched to kShares by index. buildColumnHeader counts by kShares, so
// both arrays need the same length: a share without a head would read past the end here.
const char* const kHeaders[]
    = {"str_shoujihaoma", "str_xinming", "str_xinbie", "str_shenri", "str_shenyujifen", "str_chuzhiyuee", "str_caozuo"};

// Only "1" and "2" have a text; a missing gender or any other value leaves the cell blank.
QString genderText(const std::optional<QString>& gender)
{
    if (gender == QStringLiteral("1"))
        return Messages::text("str_lan");
    if (gender == QStringLiteral("2"))
        return Messages::text("str_nv");
    return {};
}

// Adds the paid and the given balance, a missing one counting as 0: 80.5 and 20 give 100.5, and
// 80.5 alone stays 80.5.
QString storedValue(const MemberArchivesListBean& row)
{
    const double sum = ArithmeticComputor::add(row.balance.value_or(0.0), row.givenBalance.value_or(0.0));
    return NumberUtil::money(sum);
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    line->setFixedHeight(1);
    return line;
}

} // namespace

MemberArchivesDialog::MemberArchivesDialog(std::optional<bool> isDeposit, QWidget* parent)
    : MemberCenterDialog(std::nullopt, parent)
    , _isDeposit(isDeposit)
    , _searchController(new TextEditingController(QString(), this))
    , _debounce(new QTimer(this))
{
    setObjectName(QStringLiteral("MemberArchivesDialog"));
    CashierDialogOpener::initImages();
    // Single shot, so a pause in typing brings one reload. Starting a running timer again begins
    // the full second anew.
    _debounce->setSingleShot(true);
    _debounce->setInterval(1000);
}

MemberArchivesDialog::~MemberArchivesDialog() = default;

// The dialog is made without a parent and handed to showForResult; whatever it closes with is
// dropped here.
QCoro::Task<> MemberArchivesDialog::show(QWidget* context, std::optional<bool> isDeposit)
{
    auto* dialog = new MemberArchivesDialog(isDeposit);
    co_await CashierDialogOpener::showForResult(context, dialog);
}

void MemberArchivesDialog::initState()
{
    MemberCenterDialog::initState();
    // The key is read when a page is asked for, not when this lambda is made, so the same
    // PagedList serves every search. A missing isDeposit asks for the members without the deposit
    // filter.
    PagedList::Fetch fetch = [this](int page) {
        return memberarchive::queryMemberList(page, kPageSize, _searchKey, _isDeposit.value_or(false));
    };
    _pagedList = new PagedList(
        this, std::move(fetch), [this](const Json& answer, bool firstPage) { return onPage(answer, firstPage); },
        [this] { redrawRows(); });
    // The timer is a child of the dialog and lives as long as the object does, which can be longer
    // than the time until dispose; hence the test before reloading.
    connect(_debounce, &QTimer::timeout, this, [this] {
        if (!isDisposed())
            onRefreshDataSource(true);
    });
}

// The first page is asked for here rather than in initState, after the base has finished its own
// step.
void MemberArchivesDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    onRefreshDataSource(true);
}

// The timer stops before the base is torn down, so a key typed in the last second starts no reload
// on a closed dialog.
void MemberArchivesDialog::dispose()
{
    _debounce->stop();
    MemberCenterDialog::dispose();
}

void MemberArchivesDialog::setSearchKey(const QString& key)
{
    // An unchanged key must not restart the wait or cause a reload. This also absorbs a second
    // report of the same text, as when the clear button and the text change both deliver the empty
    // key.
    if (key == _searchKey)
        return;
    // Stored at once, although the reload comes later: typing "1", "13" and "138" quickly makes
    // three changes here but one request, with "138".
    _searchKey = key;
    _debounce->start();
}

void MemberArchivesDialog::onRefreshDataSource(bool showOverlay)
{
    _pagedList->reload(showOverlay);
}

std::optional<PageModel> MemberArchivesDialog::onPage(const Json& answer, bool firstPage)
{
    std::optional<PageModel> page = PageModel::fromJson(answer);
    // An empty page stands in for an unreadable answer, so the steps below and the caller still
    // get a page to work with.
    if (!page)
        page = PageModel{};
    std::optional<std::vector<MemberArchivesListBean>> items = page->items<MemberArchivesListBean>();
    MLog::d(kMemberArchivesDialogPlace, QStringLiteral("查询会员列表请求成功 = "),
            QString::number(items ? items->size() : 0));
    // Cleared even when the answer brought no items: a search without hits then leaves an empty
    // table instead of the rows of the former search.
    if (firstPage)
        _rows.clear();
    if (items)
        for (MemberArchivesListBean& row : *items)
            _rows.push_back(std::move(row));
    return page;
}

QWidget* MemberArchivesDialog::buildChildWidget()
{
    QVBoxLayout* column = cardColumn(1000, 860);
    QWidget* content = column->parentWidget();
    column->addWidget(buildHeader(content));
    column->addWidget(buildColumnHeader(content));
    column->addWidget(divider(content));

    auto* listView = new QWidget;
    listView->setObjectName(QStringLiteral("memberArchivesList"));
    _list = new QVBoxLayout(listView);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(0);
    // This stretch stays the last item of the layout for good. It pushes the rows to the top, and
    // redrawRows counts on it when it inserts before the last item and clears down to one.
    _list->addStretch(1);
    SmartRefreshListWidget* refresh = _pagedList->buildListWidget(listView, content);
    refresh->setObjectName(QStringLiteral("memberArchivesRefresh"));
    column->addWidget(refresh, 1);
    return content;
}

// The back button closes this dialog alone, while the cross closes all member pages. The search
// field has no direct tie to the list: typing and clearing both go through setSearchKey and so
// through the same wait.
QWidget* MemberArchivesDialog::buildHeader(QWidget* parent)
{
    QWidget* band = memberwidgets::pictureBand(QStringLiteral("images/icon_member_dialog_top_bg.png"), 220, parent);
    auto* column = new QVBoxLayout(band);
    DesignInsets{24, 16, 24, 24}.applyTo(column);
    auto* top = new QHBoxLayout;
    top->addWidget(button(
        QStringLiteral("memberArchivesBack"), QStringLiteral("‹ ") + Messages::text("str_back"), false, 120, 44,
        [this] { closeWith(); }, band));
    top->addWidget(button(
        QStringLiteral("memberArchivesRegister"), Messages::text("str_xinzenhuiyuan"), false, 160, 44,
        [this] { openRegister(); }, band));
    top->addStretch(1);
    QWidget* close = CashierDialogOpener::closeIcon([] { MemberEventHandler::closeAllMemberPage(); }, 44, band);
    close->setObjectName(QStringLiteral("memberArchivesClose"));
    top->addWidget(close);
    column->addLayout(top);
    column->addStretch(1);

    CommonEditTextWidgetOptions options;
    options.width = 528;
    options.hintText = Messages::text("str_srhysjhss");
    options.textAlign = Qt::AlignCenter;
    options.showRemoveIcon = true;
    options.borderRadius = 28;
    options.onChanged = [this](const QString& typed) { setSearchKey(typed); };
    options.cleanButtonClicked = [this] { setSearchKey(QString()); };
    auto* search = new CommonEditTextWidget(QColor(0xFFDDDDDD), DesignInsets{16, 0, 16, 0}, _searchController, 56,
                                            options, band);
    search->setObjectName(QStringLiteral("memberArchivesSearch"));
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(search);
    centred->addStretch(1);
    column->addLayout(centred);
    return band;
}

// A cell takes its column's share whatever its text: heads and rows line up, and a text
// longer than its column goes on a second line.
template <class W>
static W* shareCell(W* cell)
{
    // Ignored makes the layout disregard the cell's own width hint, so the stretch factors alone
    // divide the row.
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Only labels can wrap. The test is made at compile time because the cell around the login
    // button is a plain QWidget, which has no setWordWrap.
    if constexpr (std::is_same_v<W, QLabel>)
        cell->setWordWrap(true);
    return cell;
}

// Uses the same side margins and shares as buildListItem; changing one without the other would
// shift the heads against the rows. The shares add up to 832, so the phone column with 142 gets
// about 17 % of the width.
QWidget* MemberArchivesDialog::buildColumnHeader(QWidget* parent)
{
    auto* box = new QWidget(parent);
    SizeAdapter::bindFixedHeight(box, 56);
    auto* row = new QHBoxLayout(box);
    DesignInsets{24, 0, 24, 0}.applyTo(row);
    for (std::size_t i = 0; i < std::size(kShares); ++i)
        row->addWidget(
            shareCell(text(QString(), 20, QColor(0xFF999999), box, Messages::text(QString::fromLatin1(kHeaders[i])))),
            kShares[i]);
    return box;
}

void MemberArchivesDialog::redrawRows()
{
    // The layout exists only after buildChildWidget; until then there is nothing to draw into.
    if (!_list)
        return;
    QWidget* listView = _list->parentWidget();
    // A first page replaces the rows; a later page adds its own below the others.
    if (int(_rows.size()) < _shownRows || _pagedList->paging().isFirstPage()) {
        // Takes items off the front until only the stretch is left, so each one taken is a row or
        // a divider and has a widget. The widget is hidden at once because deleteLater acts only
        // when control is back in the event loop; the layout item belongs to the caller after
        // takeAt and is deleted here.
        while (_list->count() > 1) {
            QLayoutItem* item = _list->takeAt(0);
            item->widget()->hide();
            item->widget()->deleteLater();
            delete item;
        }
        _shownRows = 0;
    }
    // Builds only what is not drawn yet: with 20 rows shown and 40 held, indices 20 to 39 are
    // added, each as a row and a divider just above the stretch.
    for (; _shownRows < int(_rows.size()); ++_shownRows) {
        _list->insertWidget(_list->count() - 1, buildListItem(_shownRows, listView));
        _list->insertWidget(_list->count() - 1, divider(listView));
    }
}

QWidget* MemberArchivesDialog::buildListItem(int index, QWidget* parent)
{
    const MemberArchivesListBean& m = _rows[std::size_t(index)];
    // A copy for the click handlers below. They must not hold the reference m, since _rows may
    // move its elements when it grows and drops them on a first page.
    const QString phone = m.phone.value_or(QString());
    const QStringList cells{phone,
                            m.name.value_or(QString()),
                            genderText(m.gender),
                            m.birthDay.value_or(QString()),
                            QString::number(m.point.value_or(0)),
                            storedValue(m)};
    auto* item = new QPushButton(parent);
    item->setObjectName(QStringLiteral("memberArchivesRow"));
    item->setProperty("cells", cells);
    item->setFlat(true);
    item->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; text-align: left; }"));
    SizeAdapter::bindFixedHeight(item, 64);
    auto* row = new QHBoxLayout(item);
    DesignInsets{24, 0, 24, 0}.applyTo(row);
    // The six texts use shares 0 to 5 in the order of the heads; the login cell below takes the
    // last one, 6.
    for (int i = 0; i < cells.size(); ++i)
        row->addWidget(shareCell(text(QString(), 20, QColor(Theme::textDark), item, cells[i])), kShares[i]);
    auto* cell = shareCell(new QWidget(item));
    auto* cellRow = new QHBoxLayout(cell);
    cellRow->setContentsMargins(0, 0, 0, 0);
    // The button sits inside the row, which is a button itself, but handles its own clicks:
    // pressing it logs the member in without opening the detail.
    cellRow->addWidget(button(
        QStringLiteral("memberArchivesLogin"), Messages::text("str_denglu"), false, 80, 40,
        [this, phone] { loginMember(phone); }, cell));
    cellRow->addStretch(1);
    row->addWidget(cell, kShares[6]);
    connect(item, &QPushButton::clicked, this, [this, phone] { openDetail(phone); });
    return item;
}

// The phone is passed by value into the coroutine, so it outlives the row that was clicked. The
// true asks for a back button, which leads back to this list.
void MemberArchivesDialog::openDetail(const QString& phone)
{
    startDetached(MemberInfoDialog::show(this, phone, true), this, QStringLiteral("memberDetail"));
}

// Without a current controller the click does nothing. The callback handed to login closes the
// member pages, this list among them.
void MemberArchivesDialog::loginMember(const QString& phone)
{
    MemberController* controller = MemberController::current();
    if (!controller)
        return;
    controller->login(phone, std::nullopt, true, [] { MemberEventHandler::closeAllMemberPage(); });
}

void MemberArchivesDialog::openRegister()
{
    // The lambda captures nothing and takes the dialog as a parameter: run is gone when
    // openRegister returns, whereas parameters live on in the coroutine's own frame.
    auto run = [](QPointer<MemberArchivesDialog> self) -> QCoro::Task<> {
        QCoro::Task<QVariant> form
            = MemberRegisterAndModifyDialog::show(self, MemberRegisterAndModifyDialog::Mode::registerMember);
        const QVariant result = co_await std::move(form);
        // The dialog may have been closed or destroyed while the form was open, so it is tested
        // before it is used again.
        if (!self || self->isDisposed())
            co_return;
        // Only a completed registration reloads, from page 1; a form closed in another way leaves
        // the list and its scroll position alone.
        if (result.toString() == QStringLiteral("register_success"))
            self->onRefreshDataSource(true);
    };
    startDetached(run(this), this, QStringLiteral("registerMember"));
}

#include "moc_MemberArchivesDialog.cpp"
