/*
 * Runs a goods search screen: keys from the on-screen keyboard build the text, a change of text
 * asks for matching goods, and the answers fill a grid. Typed searches go through
 * doSearchGoodsBeans, paging and member changes through doQueryGoodsBeans; both draw a serial from
 * beginRequest before sending and check it with isLatest after the wait. Accepted answers meet in
 * applyPage, which fills the shared goods list and then tells the paging controller. initState
 * must run before the content is built, because buildGoodsList hands on the refresh controller
 * made there.
 */
#include "routes/common/goods/GoodsSearchPageBase.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "routes/common/goods/GoodsService.h"
#include "routes/common/member/MemberController.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qint64 kSearchPageSize = 20;
const QColor kHint(0xFFBBBBBB);
const QColor kKeyboardGround(0xFFF0F1F5);

// The white field of the search bar, rounded.
class SearchField : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Half the height makes the ends full semicircles: the 80 high bar less two margins of 12
        // leaves 56, so the radius is 28 in design units.
        const double r = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
};

// Accepts exactly one ASCII digit or capital: "7" and "K" pass, while "DEL", "10" and "k" fail.
// The size check also keeps at(0) off an empty label.
bool isKeyLabel(const QString& label)
{
    if (label.size() != 1)
        return false;
    const QChar c = label.at(0);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

GoodsQueryParam baseParams(qint64 page)
{
    GoodsQueryParam param;
    param.page = page;
    param.size = kSearchPageSize;
    param.shopId = Global::getShopId();
    param.systemType = 1;
    // Without a member controller or member info, memberId stays unset.
    if (MemberController* member = MemberController::current(); member && member->memberInfo())
        param.memberId = member->memberInfo()->id;
    return param;
}

} // namespace

GoodsSearchPageBase::GoodsSearchPageBase(int navigatorId, QWidget* parent)
    : BaseNoTitlePage(parent)
    , _navigatorId(navigatorId)
{
}

GoodsSearchPageBase::~GoodsSearchPageBase() = default;

void GoodsSearchPageBase::initState()
{
    BaseNoTitlePage::initState();
    mRefreshController = std::make_shared<RefreshController>();
    // The last two callbacks run the same list query, since buildListParams reads the page to ask
    // for from this controller's mCurPage.
    mPageSourceController = std::make_unique<PageSourceController>(
        mRefreshController, [this] { rebuildGoods(); }, [this] { doQueryGoodsBeans(false); },
        [this] { doQueryGoodsBeans(false); });
    if (MemberController* member = MemberController::current()) {
        // The bool is ignored, so login and logout alike reload the goods; the connection is kept
        // for dispose to cut.
        _memberConnection
            = connect(member, &MemberController::isMemberLoginChanged, this, [this](bool) { refreshGoodsBeans(); });
    }
}

void GoodsSearchPageBase::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    // Nothing is asked on opening: the footer says there is no more data.
    if (mPageSourceController->isFirstPage())
        mPageSourceController->onLoadFailure();
}

void GoodsSearchPageBase::dispose()
{
    disconnect(_memberConnection);
    // Moves the serial on, so that an answer still in flight no longer counts as the latest.
    ++_requestSerial;
    BaseNoTitlePage::dispose();
}

QWidget* GoodsSearchPageBase::buildContentWidget()
{
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSearchWidget());
    // The search bar has a fixed height; the rest is split by stretch, by default 48 parts of 98
    // for the grid and 50 for the keyboard.
    column->addWidget(buildGoodsArea(buildGoodsList()), 48);
    column->addWidget(buildKeyBoard(), keyboardShare());
    return root;
}

QWidget* GoodsSearchPageBase::buildSearchWidget()
{
    auto* bar = new TapArea;
    bar->setFill(QColor(Theme::darkBar));
    SizeAdapter::bindFixedHeight(bar, 80);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(SizeAdapter::w(16), SizeAdapter::w(12), 0, SizeAdapter::w(12));
    row->setSpacing(0);

    auto* field = new SearchField(bar);
    auto* fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(SizeAdapter::w(20), 0, 0, 0);
    fieldRow->setSpacing(SizeAdapter::w(12));
    fieldRow->addWidget(new AssetIconWidget(QStringLiteral("images/icon_cashier_search.png"), 24, kHint, {}, field));
    CommonTextOptions options;
    options.maxLines = 1;
    _text = CommonText::of(QString(), 22, QColor(Theme::textDark), options, field);
    _text->setObjectName(QStringLiteral("searchText"));
    fieldRow->addWidget(_text, 1);
    auto* clear = new TapArea([this] { clearSearchText(); }, field);
    clear->setObjectName(QStringLiteral("clearButton"));
    SizeAdapter::bindFixedSize(clear, 80, 56);
    auto* clearIcon = new QHBoxLayout(clear);
    clearIcon->setContentsMargins(0, 0, 0, 0);
    clearIcon->addWidget(
        new AssetIconWidget(QStringLiteral("images/icon_search_cancel.png"), 28, std::nullopt, {}, clear), 0,
        Qt::AlignCenter);
    _clear = clear;
    fieldRow->addWidget(clear);
    row->addWidget(field, 1);

    auto* back = new TapArea([this] { popOwnNavigator(); }, bar);
    back->setObjectName(QStringLiteral("backButton"));
    SizeAdapter::bindFixedSize(back, 90, 80);
    auto* backIcon = new QHBoxLayout(back);
    backIcon->setContentsMargins(0, 0, 0, 0);
    backIcon->addWidget(new AssetIconWidget(QStringLiteral("images/icon_back_goods.png"), 32, Qt::white, {}, back), 0,
                        Qt::AlignCenter);
    row->addWidget(back);
    // Has to come after both _text and _clear are made, as it writes to them; it shows the stored
    // text, or the hint when there is none.
    setSearchText(_searchText);
    return bar;
}

QWidget* GoodsSearchPageBase::buildGoodsList()
{
    _grid = new GoodsGridView(gridSpec(), [this](int index) { return createGoodsItem(index); });
    _list = new SmartRefreshListWidget(
        mRefreshController, [this] { mPageSourceController->onLoadMore(); }, [this] { onPullDown(); }, _grid);
    _list->setObjectName(QStringLiteral("goodsList"));
    if (darkGrid()) {
        // A child widget does not paint its palette's Window colour by itself, so the dark ground
        // needs auto fill switched on.
        _list->setAutoFillBackground(true);
        QPalette palette = _list->palette();
        palette.setColor(QPalette::Window, QColor(Theme::darkBar));
        _list->setPalette(palette);
    }
    return _list;
}

QWidget* GoodsSearchPageBase::buildKeyBoard()
{
    auto* host = new TapArea;
    host->setFill(kKeyboardGround);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    _keyboard = new GoodsSearchKeyBoardWidget([this](const QString& label) { appendKey(label); },
                                              [this] { clearSearchText(); }, kKeyboardGround);
    layout->addWidget(buildKeyboardArea(_keyboard));
    return host;
}

void GoodsSearchPageBase::onPullDown()
{
    mPageSourceController->onRefresh();
}

// Stores the text first, so it holds even before the bar is built; buildSearchWidget shows it
// later. An empty text puts the grey hint in its place and hides the clear button.
void GoodsSearchPageBase::setSearchText(const QString& text)
{
    _searchText = text;
    if (!_text)
        return;
    _text->setText(text.isEmpty() ? Messages::text("str_sptmspzbmspmcszm") : text);
    TextStyle style = _text->style();
    style.color = text.isEmpty() ? kHint : QColor(Theme::textDark);
    _text->setStyle(style);
    _clear->setVisible(!text.isEmpty());
}

void GoodsSearchPageBase::appendKey(const QString& label)
{
    // Only the keyboard's digits and capitals make a search text.
    if (!isKeyLabel(label))
        return;
    // The text grows even while a search is running; doSearchGoodsBeans then returns at once, and
    // catchUp later compares this text with the one sent.
    setSearchText(_searchText + label);
    doSearchGoodsBeans(_searchText);
}

void GoodsSearchPageBase::clearSearchText()
{
    setSearchText(QString());
    doSearchGoodsBeans(QString());
}

// A typed search asks for page 1 whatever page the controller stands at, and filters by the single
// status 1 where the list query sends 1 and 3.
Json GoodsSearchPageBase::buildSearchParams(const QString& text) const
{
    GoodsQueryParam param = baseParams(1);
    param.keyword = text;
    param.goodsStatus = 1;
    return toJson(param);
}

Json GoodsSearchPageBase::buildListParams() const
{
    GoodsQueryParam param = baseParams(mPageSourceController->mCurPage);
    param.keyword = _searchText.isEmpty() ? QString::fromLatin1(kAllKeyword) : _searchText;
    param.goodsStatusList = std::vector<qint64>{1, 3};
    return toJson(param);
}

// Lets one typed search run at a time. Typing A, B, C quickly sends "A"; B and C only change the
// text, and once the answer to "A" is in, catchUp sends one search for "ABC". Clearing meanwhile
// works the same way: the list is emptied when that answer has arrived.
void GoodsSearchPageBase::doSearchGoodsBeans(const QString& typed)
{
    if (_isSearching)
        return; // the answer in flight catches up
    if (typed.isEmpty()) {
        ++_requestSerial; // whatever is in flight no longer counts
        mPageSourceController->resetData();
        _goodsList.clear();
        rebuildGoods();
        return;
    }
    _isSearching = true;
    mPageSourceController->resetData();
    const quint64 sent = beginRequest();
    // The lambda captures nothing and takes its values as parameters: these are kept in the
    // coroutine frame, while captures would live in the lambda object, which is gone once this
    // method returns.
    auto run = [](QPointer<GoodsSearchPageBase> self, quint64 serial, QString text, Json params) -> QCoro::Task<> {
        std::optional<GoodsService::GoodsPage> answer;
        std::exception_ptr failure;
        try {
            answer = co_await GoodsService::queryGoodsPage(std::move(params));
        } catch (...) {
            // Held back until the page is known to be still there; only then are the toast and the
            // controller used.
            failure = std::current_exception();
        }
        if (!self || self->isDisposed())
            co_return; // the page went away meanwhile
        if (self->isLatest(serial)) {
            if (failure) {
                ToastMan::showErrorMessage(failure, self);
                self->mPageSourceController->onLoadFailure();
            } else {
                self->applyPage(answer->page, answer->goods);
            }
        }
        // Reached for outdated and failed answers too, else later keys would find the flag set and
        // never search. It must be cleared before catchUp, whose call to doSearchGoodsBeans would
        // otherwise return at once.
        self->_isSearching = false;
        self->catchUp(text);
    };
    startDetached(run(this, sent, typed, buildSearchParams(typed)), this, QStringLiteral("doSearchGoodsBeans"));
}

// Compares texts, not serials: a failed search is not repeated for the same text, and typing A,
// deleting it and typing A again during the wait sends nothing more.
void GoodsSearchPageBase::catchUp(const QString& sent)
{
    if (_searchText != sent)
        doSearchGoodsBeans(_searchText);
}

// Asks for the page the controller stands at. Its beginRequest outdates a typed search in flight,
// whose answer then no longer reaches the list.
void GoodsSearchPageBase::doQueryGoodsBeans(bool withOverlay)
{
    const quint64 sent = beginRequest();
    auto run = [](QPointer<GoodsSearchPageBase> self, quint64 serial, Json params, bool showLoading) -> QCoro::Task<> {
        if (showLoading)
            self->showLoading();
        std::optional<GoodsService::GoodsPage> answer;
        std::exception_ptr failure;
        try {
            answer = co_await GoodsService::queryGoodsPage(std::move(params));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || self->isDisposed())
            co_return; // the page went away meanwhile
        // Comes before the serial check: an outdated answer must still take away the overlay that
        // its own request put up.
        if (showLoading)
            self->hideLoading();
        if (!self->isLatest(serial))
            co_return;
        if (failure) {
            ToastMan::showErrorMessage(failure, self);
            self->mPageSourceController->onLoadFailure();
            co_return;
        }
        self->applyPage(answer->page, answer->goods);
    };
    startDetached(run(this, sent, buildListParams(), withOverlay), this, QStringLiteral("doQueryGoodsBeans"));
}

// Fills the list before reporting success, because the controller holds rebuildGoods as a callback
// and that counts _goodsList. The records are moved out, so the caller must not use its vector's
// contents afterwards.
void GoodsSearchPageBase::applyPage(const PageModel& page, std::vector<GoodsBean>& goods)
{
    // A first page replaces the list; the last page-1 answer to arrive is what shows.
    if (mPageSourceController->isFirstPage())
        _goodsList.clear();
    for (GoodsBean& g : goods)
        _goodsList.append(std::move(g));
    mPageSourceController->onLoadSuccess(page);
}

// Resets the paging before asking, since buildListParams reads mCurPage at the moment of the call.
void GoodsSearchPageBase::refreshGoodsBeans()
{
    mPageSourceController->resetData();
    doQueryGoodsBeans(true);
}

// Does nothing until buildGoodsList has made the grid. goodsRebuilt runs last, so a page that
// overrides it finds the grid already at its new spec and count.
void GoodsSearchPageBase::rebuildGoods()
{
    if (!_grid)
        return;
    _grid->setSpec(gridSpec()); // the columns may follow the goods shown
    _grid->setCount(int(_goodsList.size()));
    goodsRebuilt();
}

#include "moc_GoodsSearchPageBase.cpp"
