/*
 * Queries the two order lists when the page has been built and again on each minute tick, then
 * shows them as meal codes in two grids. An answer passes from awaitAnswer to onQueryAnswer, which
 * stores the lists, and rebuild turns them into codes for the grids. _isLoading keeps queries from
 * overlapping. A failed query leaves the stored lists alone, so the board goes on showing the last
 * good answer.
 */
#include "routes/callnumber/kds/TakeMealScreenPage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/callnumber/kds/TakeMealGrid.h"
#include "routes/callnumber/service/CallNumberHandler.h"
#include "routes/callnumber/service/CallNumberRequests.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

#include <nlohmann/json.hpp>

namespace {

constexpr QRgb kBoardGreyBlue = 0xFF8C96B4;
constexpr QRgb kBoardGreen = 0xFF38CB89;
constexpr QRgb kBoardYellowGreen = 0xFFD8FF03;

// The board's hidden way out: a clear box that leaves on a double click only.
class BoardExitArea : public QWidget {
public:
    BoardExitArea(std::function<void()> onDoubleClick, QWidget* parent)
        : QWidget(parent)
        , _onDoubleClick(std::move(onDoubleClick))
    {
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        if (_onDoubleClick)
            _onDoubleClick();
    }

private:
    std::function<void()> _onDoubleClick;
};

// The orders of one list of the answer; an absent or unreadable list gives none.
std::vector<CallNumberOrderInfoBean> boardOrders(const Json& data, const char* key)
{
    // Indexing a const JSON object with a missing key is undefined, so the key is tested before it
    // is read.
    if (!data.is_object() || !data.contains(key))
        return {};
    return listFromJson<CallNumberOrderInfoBean>(data[key]).value_or(std::vector<CallNumberOrderInfoBean>{});
}

QStringList boardCodes(const std::vector<CallNumberOrderInfoBean>& orders)
{
    QStringList codes;
    // An order without any code adds an empty string, so it still takes a cell and the grid has as
    // many cells as the list has orders.
    for (const CallNumberOrderInfoBean& order : orders)
        codes << CallNumberHandler::getOrderTakeMealCode(order).value_or(QString());
    return codes;
}

} // namespace

TakeMealScreenPage::TakeMealScreenPage(QWidget* parent) : CallNumberScreenPage(parent)
{
    setObjectName(QStringLiteral("TakeMealScreenPage"));
}

TakeMealScreenPage::~TakeMealScreenPage() = default;

void TakeMealScreenPage::onMinuteRebuild()
{
    // Redraws from the stored lists at once; the answer to the query below redraws again when it
    // comes.
    rebuild();
    queryOrderList();
}

void TakeMealScreenPage::onBuildFinish()
{
    CallNumberScreenPage::onBuildFinish();
    queryOrderList();
}

void TakeMealScreenPage::queryOrderList()
{
    // A call during a running query is dropped, not queued; the next minute tick asks again.
    if (_isLoading)
        return;
    // Raised before the request goes out, so an answer delivered during the call would still leave
    // the flag down.
    _isLoading = true;
    awaitAnswer(
        callnumberrequests::queryTakeList(), [this](const RequestOutcome& outcome) { onQueryAnswer(outcome); },
        QStringLiteral("queryOrderList"));
}

void TakeMealScreenPage::onQueryAnswer(const RequestOutcome& outcome)
{
    // Cleared before the outcome is looked at; if a failure left it set, every later query would
    // be turned away.
    _isLoading = false;
    if (!outcome.ok) {
        showFailure(outcome);
        rebuild();
        return;
    }
    // Both lists are replaced on success, so a list absent from the answer empties its column.
    _inProductionList = boardOrders(outcome.data, "inProductionList");
    _completeList = boardOrders(outcome.data, "completeList");
    rebuild();
}

void TakeMealScreenPage::rebuild()
{
    // The grids are null until buildContentWidget has made them, so a rebuild before that does
    // nothing.
    if (_leftGrid)
        _leftGrid->setCodes(boardCodes(_inProductionList));
    if (_rightGrid)
        _rightGrid->setCodes(boardCodes(_completeList));
}

QWidget* TakeMealScreenPage::buildContentWidget()
{
    QWidget* header = buildHeaderWidget();
    auto* row = new QHBoxLayout;
    const int gap = SizeAdapter::w(16);
    row->setContentsMargins(gap, 0, gap, gap);
    row->setSpacing(gap);
    // These are stretch factors, not pixel widths: the room left after the margins and the gap is
    // shared 742 to 1098, about 40 to 60 percent.
    row->addWidget(buildLeftList(), 742);
    row->addWidget(buildRightList(), 1098);
    return buildScreen(header, row);
}

QWidget* TakeMealScreenPage::buildHeaderWidget()
{
    auto* header = new QWidget;
    SizeAdapter::bindFixedHeight(header, 80);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(SizeAdapter::w(24), 0, 0, 0);
    const QString greyBlue = Theme::textSheet(kBoardGreyBlue, SizeAdapter::w(24));
    auto* brandBox = new QWidget(header);
    auto* brand = new QHBoxLayout(brandBox);
    brand->setContentsMargins(0, 0, 0, 0);
    brand->setSpacing(SizeAdapter::w(12));
    auto* name = new QLabel(Messages::text(QStringLiteral("str_call_number_take_screen_brand")), brandBox);
    name->setObjectName(QStringLiteral("takeMealBrand"));
    name->setStyleSheet(greyBlue);
    brand->addWidget(name);
    auto* bar = new QWidget(brandBox);
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::css(kBoardGreyBlue)));
    bar->setFixedSize(2, SizeAdapter::w(24));
    brand->addWidget(bar);
    auto* shop = new QLabel(Global::getShopName().value_or(QString()), brandBox);
    shop->setObjectName(QStringLiteral("takeMealShop"));
    shop->setStyleSheet(greyBlue);
    brand->addWidget(shop);
    brand->addStretch(1);
    // This side and the right one both have stretch 1 and the clock has none, which keeps the
    // clock near the middle.
    row->addWidget(brandBox, 1);
    row->addWidget(buildClock(36, header)); // room for the longest weekday

    auto* right = new QWidget(header);
    // A grid with a single cell, used to lay the exit area over the advert text.
    auto* layers = new QGridLayout(right);
    layers->setContentsMargins(0, 0, 0, 0);
    auto* ad = new QLabel(Messages::text(QStringLiteral("str_call_number_take_screen_ad")), right);
    ad->setObjectName(QStringLiteral("takeMealAd"));
    ad->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ad->setStyleSheet(greyBlue);
    ad->setContentsMargins(0, 0, SizeAdapter::w(24), 0);
    layers->addWidget(ad, 0, 0);
    auto* exit = new BoardExitArea([this] { leave(); }, right);
    exit->setObjectName(QStringLiteral("takeMealExit"));
    SizeAdapter::bindFixedSize(exit, 300, 80);
    layers->addWidget(exit, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Keeps the exit area above the label, so that it is the one to receive the double click.
    exit->raise();
    row->addWidget(right, 1);
    return header;
}

// Makes one titled, scrolling column. The grid arrives without a parent, and the scroll area takes
// ownership of it in setWidget.
QWidget* TakeMealScreenPage::buildColumn(const QString& name, const QString& title, QRgb titleColour, QWidget* grid)
{
    auto* column = new QWidget;
    column->setObjectName(name);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* heading = new QLabel(title, column);
    heading->setObjectName(name + QStringLiteral("Title"));
    heading->setAlignment(Qt::AlignCenter);
    SizeAdapter::bindFixedHeight(heading, 105);
    heading->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: #1E212A; font-size: %2px; font-weight: bold; "
                       "border-top-left-radius: %3px; border-top-right-radius: %3px; }")
            .arg(Theme::css(titleColour))
            .arg(SizeAdapter::w(40))
            .arg(SizeAdapter::w(16)));
    layout->addWidget(heading);
    auto* scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area set the grid's width to its viewport; the resize makes the grid place
    // its cells again. The grid's minimum height then decides whether the column scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector goes two levels down, through the viewport to the grid, so the page
    // background shows behind the codes.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(grid);
    layout->addWidget(scroll, 1);
    return column;
}

QWidget* TakeMealScreenPage::buildLeftList()
{
    // The pointer is kept for rebuild to fill; the grid is empty until then.
    _leftGrid = new TakeMealGrid(2, 3.5);
    _leftGrid->setObjectName(QStringLiteral("takeMealInProduction"));
    return buildColumn(QStringLiteral("takeMealLeft"),
                       Messages::text(QStringLiteral("str_call_number_take_screen_have_ing")), kBoardGreen, _leftGrid);
}

QWidget* TakeMealScreenPage::buildRightList()
{
    // Three columns suit the wider share: at widths of 742 and 1098 the cells are 371 and 366
    // wide, so nearly equal. Their heights are 106 at the left and 122 here.
    _rightGrid = new TakeMealGrid(3, 3.0);
    _rightGrid->setObjectName(QStringLiteral("takeMealComplete"));
    return buildColumn(QStringLiteral("takeMealRight"),
                       Messages::text(QStringLiteral("str_call_number_take_screen_take_wait")), kBoardYellowGreen,
                       _rightGrid);
}

#include "moc_TakeMealScreenPage.cpp"
