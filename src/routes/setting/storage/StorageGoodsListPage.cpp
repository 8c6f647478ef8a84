/*
 * Shows the logged-in member's deposits as a grid of tiles and passes taps on to the pick-up
 * controller. Queries go through doQuery, which asks PagedList to reload or, with no member,
 * empties the grid. PagedList calls fetch for the answer, take to move its items into
 * _depositGoodsList, and redrawTiles to rebuild the grid from that list. Login changes and booked
 * pick-ups start the same round again. initState has to run before the content is built, because
 * the content embeds the PagedList made there.
 */
#include "routes/setting/storage/StorageGoodsListPage.h"

#include "languagepack/Messages.h"
#include "routes/base/PagedList.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/ToastMan.h"
#include "routes/common/member/MemberController.h"
#include "routes/setting/storage/GoodsStoragePickupController.h"
#include "routes/setting/storage/GoodsStorageRequests.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonText.h"
#include "widgets/LayoutClearing.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives no id when there is no member controller, no login or no member data. A member whose own
// id is empty counts as not logged in too.
std::optional<qint64> loggedInMemberId()
{
    const MemberController* members = MemberController::current();
    if (!members || !members->isMemberLogin() || !members->memberInfo())
        return std::nullopt;
    return members->memberInfo()->id;
}

} // namespace

StorageGoodsListPage::StorageGoodsListPage(GoodsStoragePickupController* pickup, QWidget* parent)
    : BaseNoTitlePage(parent)
    , _pickup(pickup)
{
    setObjectName(QStringLiteral("StorageGoodsListPage"));
}

void StorageGoodsListPage::initState()
{
    BaseNoTitlePage::initState();
    // The page number is ignored because depositList asks for all deposits at once. The member is
    // read when the fetch runs, so a reload after a new login asks for the new member.
    PagedList::Fetch fetch = [](int) { return goodsstorage::depositList(loggedInMemberId().value_or(0)); };
    PagedList::Take take = [this](const Json& answer, bool firstPage) {
        std::optional<PageModel> page = PageModel::fromJson(answer);
        // An answer that does not parse counts as an empty page, so a first page still clears the
        // old tiles.
        if (!page)
            page = PageModel{};
        std::optional<std::vector<StorageGoodsInfo>> items = page->items<StorageGoodsInfo>();
        // Only a first page replaces the list; a later one would be added behind it.
        if (firstPage)
            _depositGoodsList.clear();
        // An answer that comes after the member left shows nothing.
        if (items && loggedInMemberId())
            _depositGoodsList.insert(_depositGoodsList.end(), items->begin(), items->end());
        return page;
    };
    _pagedList = new PagedList(this, std::move(fetch), std::move(take), [this] { redrawTiles(); });
    _pagedList->setRefreshAction([this] { refreshDataSource(); });
    if (MemberController* members = MemberController::current())
        connect(members, &MemberController::isMemberLoginChanged, this, [this](bool loggedIn) {
            // The former member's tiles go at once, before the new answer is there, so they cannot
            // be tapped for the next member.
            emptyList();
            if (loggedIn)
                refreshDataSource();
        });
    if (_pickup)
        connect(_pickup, &GoodsStoragePickupController::pickupSubmittedChanged, this, [this](bool submitted) {
            // submit lowers the flag when it sends a pick-up; nothing is booked at that point, so
            // there is nothing to fetch.
            if (!submitted)
                return;
            // Booking may have logged the member out before the flag rose. The grid is then
            // emptied directly, since refreshDataSource would show the not-logged-in message after
            // a successful pick-up.
            if (loggedInMemberId())
                refreshDataSource();
            else
                emptyList();
        });
}

void StorageGoodsListPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    doQuery(true);
}

void StorageGoodsListPage::refreshDataSource()
{
    doQuery(false);
}

void StorageGoodsListPage::doQuery(bool showOverlay)
{
    // The first load and the list's refresh action both pass here, so each tells the cashier when
    // no member is logged in. PagedList is told that no query follows, as no answer will come to
    // end the round.
    if (!loggedInMemberId()) {
        ToastMan::show(Messages::text(QStringLiteral("str_member_not_login")), this);
        _pagedList->endWithoutQuery();
        emptyList();
        return;
    }
    _pagedList->reload(showOverlay);
}

void StorageGoodsListPage::emptyList()
{
    _depositGoodsList.clear();
    redrawTiles();
}

void StorageGoodsListPage::onGoodsTapped(int index)
{
    // The index was fixed when the tile was made and the list may have shrunk since, so it is
    // checked again. The pick-up controller belongs to the other pane's page and may be gone.
    if (_pickup && index >= 0 && index < int(_depositGoodsList.size()))
        _pickup->choose(_depositGoodsList[std::size_t(index)]);
}

QWidget* StorageGoodsListPage::buildContentWidget()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QLabel(Messages::text(QStringLiteral("str_member_storage_goods")), content);
    title->setObjectName(QStringLiteral("storageGoodsTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(Theme::textSheet(Theme::textDark, int(SizeAdapter::textSize(26))));
    SizeAdapter::bindFixedHeight(title, 80);
    column->addWidget(title);
    auto* gridView = new QWidget;
    gridView->setObjectName(QStringLiteral("storageGoodsGrid"));
    auto* outer = new QVBoxLayout(gridView);
    DesignInsets{16, 0, 16, 16}.applyTo(outer);
    _grid = new QGridLayout;
    _grid->setSpacing(SizeAdapter::w(12));
    outer->addLayout(_grid);
    outer->addStretch(1);
    column->addWidget(_pagedList->buildListWidget(gridView, content), 1);
    return content;
}

void StorageGoodsListPage::redrawTiles()
{
    // A login change or an empty query can ask for a redraw before buildContentWidget has made the
    // grid.
    if (!_grid)
        return;
    clearLayoutLater(_grid);
    // The tiles fill row by row: with three columns, index 7 lands in row 2, column 1, both
    // counted from 0.
    for (int i = 0; i < int(_depositGoodsList.size()); ++i)
        _grid->addWidget(createGoodsItem(i), i / kColumns, i % kColumns);
}

QWidget* StorageGoodsListPage::createGoodsItem(int index)
{
    // The index has to be within the list here; redrawTiles passes only valid ones.
    const StorageGoodsInfo& goods = _depositGoodsList[std::size_t(index)];
    auto* tile = new QPushButton;
    tile->setObjectName(QStringLiteral("storageGoodsTile"));
    tile->setProperty("commodityId", QVariant::fromValue(goods.commodityId.value_or(0)));
    tile->setStyleSheet(QStringLiteral("QPushButton#storageGoodsTile { background: white; border: 1px solid #EEEEEE; "
                                       "border-radius: 8px; }"));
    SizeAdapter::bindFixedHeight(tile, 150);
    auto* column = new QVBoxLayout(tile);
    DesignInsets{12, 8, 12, 8}.applyTo(column);
    auto* picture = new QLabel(tile);
    picture->setPixmap(
        AssetImage::pixmap(QStringLiteral("images/icon_stock.png"), QSizeF(SizeAdapter::w(40), SizeAdapter::w(40))));
    column->addWidget(picture);
    const struct {
        const char* name;
        QString text;
        QRgb colour;
    } lines[] = {
        {"storageGoodsName", goods.name.value_or(QString()), Theme::textDark},
        {"storageGoodsSpec", goods.spec.value_or(QString()), 0xFF999999},
        {"storageGoodsLeft",
         NumberUtil::formatDoubleNumber(goods.residueCount.value_or(0.0), 2, false).value_or(QString()), Theme::payRed},
    };
    CommonTextOptions oneLine;
    oneLine.maxLines = 1;
    for (const auto& line : lines) {
        CommonTextLabel* label = CommonText::of(line.text, 20, QColor(line.colour), oneLine, tile);
        label->setObjectName(QString::fromLatin1(line.name));
        // The labels cover much of the button, so they let mouse events through; a press on the
        // text then still clicks the tile.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(label);
    }
    // The tile remembers its position, not the goods, which holds because the tiles are rebuilt
    // whenever the list changes.
    connect(tile, &QPushButton::clicked, this, [this, index] { onGoodsTapped(index); });
    return tile;
}

#include "moc_StorageGoodsListPage.cpp"
