/*
 * Shows a two-pane page for finding the desks that hold a chosen goods item: the result list sits
 * on the left and the goods picker on the right. Picking goods stores them in _selectedGoods,
 * empties _deskList, redraws and starts a query, whose answer fills _deskList and redraws again.
 * Tapping a desk hands it to the get-order service, and that service's callback reruns the query
 * for the same goods. The builders create the fixed frame once, while redraw rebuilds the header
 * line and the rows from those two fields. Callbacks and the coroutine hold the page through a
 * QPointer, because they may run after it is gone.
 */
#include "routes/cashier/restaurant/SearchDeskWithGoodsPage.h"

#include "common/DetachedTask.h"
#include "common/RequestParams.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/goods/GoodsChoicePage.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "routes/cashier/restaurant/DeskGetOrderNavigationService.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/common/goods/GoodsSearchWidgetHandler.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/LayoutClearing.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include <nlohmann/json.hpp>

namespace {

const QString kSearchDeskWithGoodsPagePlace = QStringLiteral("SearchDeskWithGoodsPage");
const QString kQueryLog = QStringLiteral("根据商品查询桌台列表 》》》");
// These values are laid out as 0xAARRGGBB. QColor built from a QRgb ignores the alpha byte, so the
// leading FF does not affect the colours made from them here.
constexpr QRgb kDark = 0xFF2C2D33;
constexpr QRgb kRowGrey = 0xFF8A8F99;
constexpr QRgb kRowLine = 0xFFE4E7ED;

// A rounded white card holding one child.
QWidget* card(QWidget* child, const QString& name)
{
    // The name doubles as the stylesheet selector, so the white background and the rounded corners
    // apply to this box alone. A bare rule without the selector would cascade into the child
    // widgets as well. Each card on the page therefore needs its own name.
    auto* box = new QWidget;
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#%1 { background: white; border-radius: 8px; }").arg(name));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(child);
    return box;
}

// Leaving the name out creates a label without an object name, which suits fixed texts that
// nothing has to look up.
CommonTextLabel* oneLine(const QString& text, double size, QRgb colour, const QString& name = {})
{
    CommonTextOptions options;
    options.maxLines = 1;
    CommonTextLabel* label = CommonText::of(text, size, QColor(colour), options);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace

SearchDeskWithGoodsPage::SearchDeskWithGoodsPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("SearchDeskWithGoodsPage"));
}

void SearchDeskWithGoodsPage::initState()
{
    BaseNoTitlePage::initState();
    QPointer<SearchDeskWithGoodsPage> self(this);
    // The callback ignores its bool and queries again either way. Until that answer arrives the
    // current rows stay on screen, since only onGoodsSelected empties the list beforehand. With no
    // goods chosen yet, doQueryTableList returns at once and the callback has no effect.
    _getOrderNavigationService
        = new DeskGetOrderNavigationService(this, DeskShopCartController::current(), loadingProxy(), [self](bool) {
              if (self)
                  startDetached(self->doQueryTableList(), self, QStringLiteral("doQueryTableList"));
          });
}

QColor SearchDeskWithGoodsPage::customContentBackgroundColor() const
{
    return QColor(Theme::darkBar);
}

QWidget* SearchDeskWithGoodsPage::buildContentWidget()
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    SizeAdapter::bind(row, [row] {
        const int gap = SizeAdapter::w(16);
        row->setContentsMargins(gap, gap, gap, gap);
        row->setSpacing(gap);
    });
    // The stretch factors 560 and 1250 share the row's width in proportion, not in pixels. With
    // 905 pixels left after margins and spacing, the cards would get about 280 and 625, as far as
    // their minimum sizes allow.
    row->addWidget(card(buildLeftWidget(), QStringLiteral("findLeftCard")), 560);
    QPointer<SearchDeskWithGoodsPage> self(this);
    auto* goods = new GoodsChoicePage(
        [self](GoodsBean chosen) {
            if (self)
                self->onGoodsSelected(chosen);
        },
        kGoodsNavigatorId);
    // The picker and the navigator wrapped around it must receive the same id, as both refer to
    // the nested navigation inside the right card.
    row->addWidget(card(NestedRouteNavigator::build(goods, kGoodsNavigatorId), QStringLiteral("findRightCard")), 1250);
    return content;
}

QWidget* SearchDeskWithGoodsPage::buildLeftWidget()
{
    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildLeftTitleWidget());
    auto* header = new QWidget;
    // The layout is kept in a member so that redraw can replace its content later. It stays empty
    // until the redraw call at the end of this method.
    _header = new QVBoxLayout(header);
    SizeAdapter::bind(_header, [layout = _header] {
        layout->setContentsMargins(SizeAdapter::w(20), SizeAdapter::w(12), SizeAdapter::w(20), SizeAdapter::w(12));
    });
    column->addWidget(header);
    column->addWidget(buildShopCartGoodsList(), 1);
    // This has to come after the header layout and buildShopCartGoodsList, which set _header and
    // _rows. It gives the page its first state: a header with blank goods and a count of 0, above
    // the empty view.
    redraw();
    return left;
}

QWidget* SearchDeskWithGoodsPage::buildLeftTitleWidget()
{
    auto* bar = new TapArea;
    bar->setBottomBorder(QColor(kRowLine));
    SizeAdapter::bindFixedHeight(bar, 80);
    auto* row = new QHBoxLayout(bar);
    SizeAdapter::bind(row, [row] {
        row->setContentsMargins(SizeAdapter::w(16), 0, SizeAdapter::w(16), 0);
        row->setSpacing(SizeAdapter::w(12));
    });
    QPointer<SearchDeskWithGoodsPage> self(this);
    // Back is addressed to the restaurant navigator by id, not to the nested goods navigator in
    // the right card.
    auto* back = new TapArea([self] {
        if (self)
            PaneNavigator::popIn(self, kRestaurantNavigatorId, 0);
    });
    back->setObjectName(QStringLiteral("findBackButton"));
    back->setAttribute(Qt::WA_StyledBackground);
    // The radius of 24 is half of the 48 side, which turns the square button into a circle.
    back->setStyleSheet(
        QStringLiteral("QWidget#findBackButton { background: #EDEFF2; border-radius: %1px; }").arg(SizeAdapter::w(24)));
    SizeAdapter::bindFixedSize(back, 48, 48);
    auto* backRow = new QHBoxLayout(back);
    backRow->setContentsMargins(0, 0, 0, 0);
    backRow->addWidget(new AssetIconWidget(QStringLiteral("images/icon_back_arrow.png"), 24), 0, Qt::AlignCenter);
    row->addWidget(back);
    row->addWidget(oneLine(Messages::text(QStringLiteral("str_dinner_table_find_desk_by_goods_title")), 24, kDark), 1);
    return bar;
}

QWidget* SearchDeskWithGoodsPage::buildLeftListHeaderWidget()
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("findHeader"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QString name = _selectedGoods ? _selectedGoods->name.value_or(QString()) : QString();
    // Before any choice the goods label holds only spaces. The sentence is split into five labels
    // because the goods name and the desk count have colours of their own.
    const QString goods = _selectedGoods ? QStringLiteral(" %1 ").arg(name) : QStringLiteral("    ");
    row->addWidget(
        oneLine(Messages::text(QStringLiteral("str_dinner_table_find_desk_by_goods_header_tips_01")), 18, kDark));
    row->addWidget(oneLine(goods, 18, Theme::warning, QStringLiteral("findGoodsName")));
    row->addWidget(
        oneLine(Messages::text(QStringLiteral("str_dinner_table_find_desk_by_goods_header_tips_02")), 18, kDark));
    row->addWidget(
        oneLine(QStringLiteral(" %1 ").arg(_deskList.size()), 18, Theme::primary, QStringLiteral("findDeskCount")));
    row->addWidget(
        oneLine(Messages::text(QStringLiteral("str_dinner_table_find_desk_by_goods_header_tips_03")), 18, kDark));
    // The stretch takes the leftover width, so the five labels stay together at the left and read
    // as one sentence.
    row->addStretch(1);
    return line;
}

QWidget* SearchDeskWithGoodsPage::buildShopCartGoodsList()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("findDeskList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, so rows fill the column and no horizontal scrolling
    // is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    _rows = new QVBoxLayout(body);
    SizeAdapter::bind(_rows, [layout = _rows] {
        layout->setContentsMargins(SizeAdapter::w(16), SizeAdapter::w(4), SizeAdapter::w(16), SizeAdapter::w(16));
        layout->setSpacing(SizeAdapter::w(12));
    });
    // When the rows are shorter than the viewport, this keeps them packed at the top instead of
    // spreading over the height.
    _rows->setAlignment(Qt::AlignTop);
    scroll->setWidget(body);
    return scroll;
}

QWidget* SearchDeskWithGoodsPage::buildEmptyView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("findEmptyView"));
    auto* column = new QVBoxLayout(view);
    column->addSpacing(SizeAdapter::h(80));
    column->addWidget(new AssetIconWidget(QStringLiteral("images/icon_new_empty_image.png"), 160), 0, Qt::AlignHCenter);
    CommonTextOptions centred;
    centred.textAlign = Qt::AlignCenter;
    CommonTextLabel* hint
        = CommonText::of(Messages::text(QStringLiteral("str_dinner_table_find_desk_by_goods_empty_page_hint")), 18,
                         QColor(kRowGrey), centred);
    hint->setObjectName(QStringLiteral("findEmptyHint"));
    column->addWidget(hint);
    return view;
}

QWidget* SearchDeskWithGoodsPage::buildDeskItemWidget(const DeskModel& desk)
{
    QPointer<SearchDeskWithGoodsPage> self(this);
    // The lambda keeps its own copy of the desk. A reference into _deskList would dangle once a
    // new choice or answer replaces the list.
    auto* item = new TapArea([self, desk] {
        if (self)
            self->onDeskClickEvent(desk);
    });
    // A desk without an id gets the name findDesk_0, so several such desks share one object name.
    const QString id = QString::number(desk.id.value_or(0));
    item->setObjectName(QStringLiteral("findDesk_") + id);
    item->setFill(QColor(0xFFF5F6F8));
    auto* row = new QHBoxLayout(item);
    SizeAdapter::bind(row, [row] {
        row->setContentsMargins(SizeAdapter::w(12), SizeAdapter::w(12), SizeAdapter::w(12), SizeAdapter::w(12));
        row->setSpacing(SizeAdapter::w(10));
    });

    auto* left = new QVBoxLayout;
    left->setSpacing(SizeAdapter::h(4));
    // The group's badge, or an empty space of the same height.
    CommonTextLabel* badge = oneLine(desk.isRelation == 1 ? desk.relationName.value_or(QString()) : QString(), 14,
                                     Theme::primary, QStringLiteral("findRelationBadge"));
    if (desk.isRelation == 1) {
        badge->setAttribute(Qt::WA_StyledBackground);
        badge->setStyleSheet(QStringLiteral("border: 1px solid #6C7DFF; border-radius: 4px;"));
    }
    SizeAdapter::bindFixedHeight(badge, 24);
    left->addWidget(badge, 0, Qt::AlignLeft);
    CommonTextOptions twoLines;
    twoLines.maxLines = 2;
    CommonTextLabel* name = CommonText::of(desk.deskName.value_or(QString()), 28, QColor(kDark), twoLines);
    name->setObjectName(QStringLiteral("findDeskName"));
    left->addWidget(name);
    auto* area = new QHBoxLayout;
    area->setSpacing(SizeAdapter::w(6));
    area->addWidget(oneLine(desk.areaName.value_or(QString()), 16, kRowGrey, QStringLiteral("findAreaName")), 1);
    area->addWidget(new AssetIconWidget(QStringLiteral("images/icon_desk_search_item_arrow.png"), 28), 0,
                    Qt::AlignVCenter);
    left->addLayout(area);
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(SizeAdapter::h(8));
    // The count is rounded to a whole number, halves away from zero: 1.4 gives x1, 1.5 gives x2,
    // and a missing count gives x0.
    QString served = QStringLiteral("x") + QString::number(std::llround(desk.count.value_or(0.0)))
        + Messages::text(QStringLiteral("str_dinner_table_goods_number_unit"));
    // The served part is appended only for a present, non-zero amount. With a count of 2 and
    // nothing served, the text ends after x2 and its unit.
    if (desk.alreadyCount && *desk.alreadyCount != 0.0) {
        const QString already = NumberUtil::formatDoubleNumber(desk.alreadyCount, 3, false).value_or(QString());
        served
            += QStringLiteral("  ") + Messages::text(QStringLiteral("str_desk_goods_meal_already_served"), {already});
    }
    right->addWidget(oneLine(served, 18, Theme::warning, QStringLiteral("findServedText")));
    // When no used time can be formatted, the line still appears with its caption and colon but no
    // value.
    const QString used = DeskCommonHandler::formatDeskUsedTimeString(desk.stime).value_or(QString());
    // A long time ("Masa digunakan: 3 jam 20 minit") takes a second line over the bar's width.
    CommonTextLabel* usedTime
        = CommonText::of(Messages::text(QStringLiteral("str_dinner_table_used_time")) + punctuation::colon() + used, 16,
                         QColor(kRowGrey), twoLines);
    usedTime->setObjectName(QStringLiteral("findUsedTime"));
    right->addWidget(usedTime);
    right->addWidget(GoodsSearchWidgetHandler::buildDeskUsedTimeProgressBar(
        DeskCommonHandler::computeDeskUsedTimeProgress(desk.stime)));
    // The bar keeps its width; the table's name takes the rest.
    row->addLayout(right, 0);
    return item;
}

void SearchDeskWithGoodsPage::redraw()
{
    if (_header) {
        // Old widgets must go first, or each redraw would add another header line below the last
        // one.
        clearLayoutLater(_header);
        _header->addWidget(buildLeftListHeaderWidget());
    }
    // The header is already refreshed at this point; only the row part is skipped when the list
    // has not been built.
    if (!_rows)
        return;
    clearLayoutLater(_rows);
    if (_deskList.empty()) {
        _rows->addWidget(buildEmptyView());
        return;
    }
    for (const DeskModel& desk : _deskList)
        _rows->addWidget(buildDeskItemWidget(desk));
}

void SearchDeskWithGoodsPage::onGoodsSelected(const GoodsBean& goods)
{
    // The order matters. The query reads _selectedGoods as soon as it is called, because a QCoro
    // task runs up to its first suspension straight away. Clearing the desks before the redraw
    // keeps the old goods' desks from appearing under the new name: going from goods with 5 desks
    // to another item shows the new name with a count of 0 until the answer comes.
    _selectedGoods = goods;
    _deskList.clear();
    redraw();
    startDetached(doQueryTableList(), this, QStringLiteral("doQueryTableList"));
}

void SearchDeskWithGoodsPage::onDeskClickEvent(const DeskModel& desk)
{
    // Desks with status 1 do not react to a tap. The service is created in initState, so a tap
    // without it is ignored too.
    if (desk.status == 1 || !_getOrderNavigationService)
        return;
    _getOrderNavigationService->setupDeskGetOrder(desk);
}

QCoro::Task<> SearchDeskWithGoodsPage::doQueryTableList()
{
    if (!_selectedGoods)
        co_return;
    QPointer<SearchDeskWithGoodsPage> self(this);
    Json query = requestparams::shop();
    // Goods without an id send an explicit null for commodityId; the key is present in either
    // case.
    query["commodityId"] = _selectedGoods->id ? Json(*_selectedGoods->id) : Json();
    showLoading();
    const deskrequests::Answer answer
        = co_await deskrequests::get(QStringLiteral("OrderPre/getDeskListByCommodityId"), query);
    // The page may have been destroyed during the wait, so this check must come before any use of
    // a member, including hideLoading.
    if (!self)
        co_return;
    // Hiding the indicator here, ahead of the error checks, covers every later return. The early
    // return for missing goods happens before showLoading, so the two calls stay paired while the
    // page lives.
    hideLoading();
    if (!answer.ok()) {
        MLog::d(kSearchDeskWithGoodsPagePlace, QStringLiteral("doQueryTableList"),
                kQueryLog + QStringLiteral("请求失败 = ") + answer.error->messageText());
        ToastMan::show(answer.error->messageText(), this);
        co_return;
    }
    // An answer without data becomes a JSON null. That is not an array, so it ends as an empty
    // list and the empty view, not as an error message.
    const Json reply = answer.data.value_or(Json());
    MLog::d(kSearchDeskWithGoodsPagePlace, QStringLiteral("doQueryTableList"),
            kQueryLog + QStringLiteral("请求成功 = ") + QString::fromStdString(reply.dump()));
    // Desks are gathered in a local vector and moved into _deskList only after all of them were
    // read. If the second of three is unreadable, none of the three is shown and the previous list
    // stays as it was.
    std::vector<DeskModel> found;
    if (reply.is_array()) {
        for (const Json& element : reply) {
            std::optional<DeskModel> desk = ::fromJson<DeskModel>(element);
            if (!desk) {
                // A table that cannot be read makes the answer unusable, not a shorter list.
                ToastMan::showRequestFailed(this);
                co_return;
            }
            found.push_back(std::move(*desk));
        }
    }
    _deskList = std::move(found);
    MLog::d(kSearchDeskWithGoodsPagePlace, QStringLiteral("doQueryTableList"),
            kQueryLog + QStringLiteral("请求成功 = ") + QString::number(_deskList.size()));
    redraw();
}

#include "moc_SearchDeskWithGoodsPage.cpp"
