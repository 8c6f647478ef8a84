/*
 * Shows one collapsible block of goods lines and turns taps on it into calls on the current cart.
 * setGroup and setDesk gather pointers to the lines of their model, hide the block when no line
 * counts, and otherwise set the title and call display, which sets up the header and lets bindRows
 * match row widgets to lines. The pointers are used only during that call, as each row takes its
 * line through setLine. Taps do not change the block's own state: they send the wanted state to
 * the cart, and _open and _selectAll keep the values last displayed.
 */
#include "routes/cashier/restaurant/OrderGroupItemWidget.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/RestaurantGoodsItemWidget.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kLine(0xFFE0E0E0);
constexpr QRgb kOrderedDot = 0xFF3377FF;
constexpr QRgb kCheckedOutDot = 0xFFCCCCCC;
constexpr QRgb kNotOrderedDot = 0xFFFF5E52;

// Decides both what getPaidAmount sums and which rows bindRows shows, so the title's count agrees
// with the open list. Of three lines with updateType 0, 2 and 3, one counts.
bool counted(const GoodsBean& line)
{
    return line.updateType != 2 && line.updateType != 3;
}

// A round dot of one colour.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) { SizeAdapter::bindFixedSize(this, 8, 8); }
    void setColour(QRgb colour)
    {
        _colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(_colour));
        p.drawEllipse(QRectF(rect()));
    }

private:
    QRgb _colour = kNotOrderedDot;
};

} // namespace

// Builds the fixed skeleton once; later calls only change its texts, icons and sizes. _rowsLayout
// must hold goods rows and nothing else, because bindRows uses positions in it as positions in
// _rows.
OrderGroupItemWidget::OrderGroupItemWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("orderGroup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _header = new QWidget(this);
    _header->setObjectName(QStringLiteral("orderGroupHeader"));
    _header->setAttribute(Qt::WA_StyledBackground);
    // The selector names the header by its object name, so the white background is not inherited
    // by the widgets inside it.
    _header->setStyleSheet(QStringLiteral("QWidget#orderGroupHeader { background: white; }"));
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _lead = new QWidget(_header);
    row->addWidget(_lead);
    _check = new TapArea([this] { onCheckTap(); }, _header);
    _check->setObjectName(QStringLiteral("orderGroupCheck"));
    auto* checkLayout = new QHBoxLayout(_check);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    _checkIcon = new AssetIconWidget(QStringLiteral("images/icon_batch_un_select.png"), 20, std::nullopt, {}, _check);
    checkLayout->addWidget(_checkIcon, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(_check);

    auto* titleTap = new TapArea([this] { onHeaderTap(); }, _header);
    titleTap->setObjectName(QStringLiteral("orderGroupTitleTap"));
    auto* titleRow = new QHBoxLayout(titleTap);
    titleRow->setContentsMargins(0, 0, 0, 0);
    _dot = new Dot(titleTap);
    titleRow->addWidget(_dot);
    titleRow->addSpacing(SizeAdapter::w(8));
    _title = new QLabel(titleTap);
    _title->setObjectName(QStringLiteral("orderGroupTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setStyleSheet(QStringLiteral("color: #333333;"));
    // With the Ignored policy the text's own width does not count: a long title is cut off rather
    // than widening the block and pushing the arrow out.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(_title, 1);
    _arrow = new AssetIconWidget(QStringLiteral("images/icon_down_arrow_more.png"), 14, kLine, {}, titleTap);
    _arrow->setObjectName(QStringLiteral("orderGroupArrow"));
    titleRow->addWidget(_arrow);
    row->addWidget(titleTap, 1);
    row->addSpacing(SizeAdapter::w(48));
    column->addWidget(_header);

    _line = new QWidget(this);
    _line->setFixedHeight(1);
    _line->setAttribute(Qt::WA_StyledBackground);
    _line->setStyleSheet(QStringLiteral("background: %1;").arg(kLine.name()));
    column->addWidget(_line);

    _rowsLayout = new QVBoxLayout;
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(0);
    column->addLayout(_rowsLayout);

    // Bound last because the callback reaches _title, _header, _lead and _check. The pixel size is
    // kept at 1 or more, since QFont does not accept 0.
    SizeAdapter::bind(this, [this] {
        QFont f = _title->font();
        f.setPixelSize(std::max(1, int(SizeAdapter::textSize(18))));
        _title->setFont(f);
        applyHeaderSizes();
    });
}

// The count goes up by one for each counted line, whatever its quantity: a line of 12.00, one of
// 6.50 and a returned one give count 2 and amount 18.50. A missing sellPrice is taken as 0, and an
// empty list gives 0 and 0.
OrderGroupItemWidget::Paid OrderGroupItemWidget::getPaidAmount(const std::vector<const GoodsBean*>& lines)
{
    Paid paid;
    for (const GoodsBean* line : lines) {
        if (!counted(*line))
            continue;
        ++paid.count;
        // Each line and each add-on in cents, as the amount to pay and settlement charge them.
        paid.amount = ArithmeticComputor::add(paid.amount, ShopCartSeam::lineAmountAt(*line, [](const GoodsBean& g) {
                                                  return g.sellPrice.value_or(0.0);
                                              }));
    }
    return paid;
}

QString OrderGroupItemWidget::amountText(double amount)
{
    return NumberUtil::money(amount);
}

// The state comes from isDelete: 0 is ordered, 1 is checked out, and anything else, a missing
// value included (read as -1), is not ordered yet. The unpaid flag only changes the title of state
// 1; the dot stays the same.
void OrderGroupItemWidget::setGroup(const DeskOrderType& deskOrderType, int groupIndex, bool isBatch, bool unpaid)
{
    _tableView = false;
    _groupIndex = groupIndex;
    _isBatch = isBatch;
    std::vector<const GoodsBean*> lines;
    if (deskOrderType.goods) {
        lines.reserve(deskOrderType.goods->size());
        for (const GoodsBean& line : *deskOrderType.goods)
            lines.push_back(&line);
    }
    const qint64 state = deskOrderType.isDelete.value_or(-1);
    const Paid paid = getPaidAmount(lines);
    // This return comes before display, so a hidden block keeps its old rows, _open and _selectAll
    // until a later call has something to show.
    if (paid.count == 0 || lines.empty()) {
        setVisible(false);
        return;
    }
    if (state == 0) {
        setTitleDot(kOrderedDot);
        _title->setText(Messages::text(QStringLiteral("str_yixiadan")));
    } else if (state == 1) {
        setTitleDot(kCheckedOutDot);
        _title->setText(Messages::text(unpaid ? QStringLiteral("str_weifukuan") : QStringLiteral("str_yijiezhang")));
    } else {
        setTitleDot(kNotOrderedDot);
        _title->setText(Messages::text(QStringLiteral("str_weixiadan")));
    }
    // A missing isExpand opens the group and a missing isSelect leaves it unticked. A checked-out
    // group gets no check box, even in batch mode.
    display(lines, deskOrderType.isExpand.value_or(true), deskOrderType.isSelect == true, isBatch && state != 1);
}

// Joins the lines of all the table's groups into one list in group order, so a row's position runs
// on across groups: with groups of 2 and 3 lines, the first line of the second group is at 2.
// groupIndex is passed back to the cart unchanged on a tap.
void OrderGroupItemWidget::setDesk(const DeskModel& deskModel, int groupIndex, bool isBatch)
{
    _tableView = true;
    _groupIndex = groupIndex;
    _isBatch = isBatch;
    std::vector<const GoodsBean*> lines;
    if (deskModel.orderGroups)
        for (const DeskOrderType& group : *deskModel.orderGroups)
            if (group.goods)
                for (const GoodsBean& line : *group.goods)
                    lines.push_back(&line);
    const Paid paid = getPaidAmount(lines);
    if (paid.count == 0 || lines.empty()) {
        setVisible(false);
        return;
    }
    setTitleDot(std::nullopt);
    _title->setText(
        Messages::text(QStringLiteral("str_xiangyuan"),
                       {deskModel.deskName.value_or(QString()), QString::number(paid.count), amountText(paid.amount)}));
    display(lines, deskModel.isExpand.value_or(true), deskModel.isSelectAll == true, isBatch);
}

// No colour hides the dot, as in the table view. The cast holds because the constructor puts a Dot
// into _dot; the member is a plain QWidget since Dot is local to this file.
void OrderGroupItemWidget::setTitleDot(std::optional<QRgb> colour)
{
    _dot->setVisible(colour.has_value());
    if (colour)
        static_cast<Dot*>(_dot)->setColour(*colour);
}

// Stores the state before using it: applyHeaderSizes reads _checkVisible, and the next header or
// check box tap sends the opposite of _open or _selectAll. The block is made visible at the end,
// which also undoes an earlier hide by setGroup or setDesk.
void OrderGroupItemWidget::display(const std::vector<const GoodsBean*>& lines, bool open, bool selectAll,
                                   bool checkVisible)
{
    _open = open;
    _selectAll = selectAll;
    _checkVisible = checkVisible;
    _check->setVisible(checkVisible);
    _checkIcon->setAsset(selectAll ? QStringLiteral("images/icon_batch_select.png")
                                   : QStringLiteral("images/icon_batch_un_select.png"));
    _arrow->setAsset(open ? QStringLiteral("images/icon_down_arrow_more.png")
                          : QStringLiteral("images/icon_right_arrow.png"));
    applyHeaderSizes();
    bindRows(lines, open);
    setVisible(true);
}

// Without a check box the title starts after 48 units; with one it starts after 20 + 50 = 70.
// RestaurantGoodsItemWidget::applySizes uses the same widths, so change both together or the names
// no longer line up with the title.
void OrderGroupItemWidget::applyHeaderSizes()
{
    _header->setFixedHeight(SizeAdapter::w(64));
    _lead->setFixedWidth(SizeAdapter::w(_checkVisible ? 20 : 48));
    _check->setFixedSize(SizeAdapter::w(50), SizeAdapter::w(40));
}

// The new row starts hidden at the end of both _rowsLayout and _rows; bindRows then moves it into
// place, binds its line and shows it. The callbacks capture the row, not an index, because rows
// are reordered later.
RestaurantGoodsItemWidget* OrderGroupItemWidget::makeRow()
{
    auto* row = new RestaurantGoodsItemWidget(this);
    connect(row, &RestaurantGoodsItemWidget::paneOpened, this, [this, row] { closeOtherPanes(row); });
    connect(row, &RestaurantGoodsItemWidget::tapped, this, [this, row] { closeOtherPanes(row); });
    // Rows move with their lines: the place is looked up at the tap.
    row->onItemClick = [this, row] { onLineTap(row); };
    row->onCheckClick = [this, row] { onLineTap(row); };
    row->onSlideAction = [](const GoodsBean& line) {
        if (DeskShopCartController* cart = DeskShopCartController::current())
            startDetached(cart->removeGoods(line), cart, QStringLiteral("removeGoods"));
    };
    row->hide();
    _rowsLayout->addWidget(row);
    _rows.push_back(row);
    return row;
}

// Example: rows A, B, C are shown and the cart now has A, C. Rows A and C are placed at 0 and 1,
// row B is spare, and the new order is A, C, B with B hidden. A closed block passes no visible
// lines, so all its rows become spare and are reused in the same order on opening.
void OrderGroupItemWidget::bindRows(const std::vector<const GoodsBean*>& lines, bool visible)
{
    // A row stays with its line (by local id): a new line takes one row, a changed line
    // redraws its row, the others are left as they are. Rows of lines gone only hide and
    // wait at the end (one may be the row being tapped).
    const std::size_t shown = visible ? lines.size() : 0;
    std::vector<RestaurantGoodsItemWidget*> placed(shown, nullptr);
    // Maps a local id to its line's position. If two lines share an id, the later one wins and the
    // earlier takes a spare or new row, as does a line without an id.
    QHash<QString, std::size_t> wanted;
    for (std::size_t i = 0; i < shown; ++i)
        if (const QString key = lines[i]->addMaterialId.value_or(QString()); !key.isEmpty())
            wanted.insert(key, i);
    std::vector<RestaurantGoodsItemWidget*> spare;
    for (std::size_t j = 0; j < _rows.size(); ++j) {
        RestaurantGoodsItemWidget* row = _rows[j];
        // Only the first _rowsShown rows are matched by id: the hidden ones behind them still hold
        // the bean of a line that is gone.
        const auto at = j < _rowsShown ? wanted.find(row->goodsBean().addMaterialId.value_or(QString())) : wanted.end();
        if (at != wanted.end() && !placed[at.value()]) {
            placed[at.value()] = row;
            wanted.erase(at);
        } else {
            spare.push_back(row);
        }
    }
    std::size_t nextSpare = 0;
    for (RestaurantGoodsItemWidget*& row : placed)
        if (!row)
            row = nextSpare < spare.size() ? spare[nextSpare++] : makeRow();
    // Replaces _rows below. Rows made by makeRow are not lost by that, because each one also sits
    // in placed.
    std::vector<RestaurantGoodsItemWidget*> order = placed;
    order.insert(order.end(), spare.begin() + std::ptrdiff_t(nextSpare), spare.end());
    // Rows of lines gone go to the end first, so the rows after them are in place again; then
    // the layout follows the new order, and rows already in their place are not touched.
    for (std::size_t j = nextSpare; j < spare.size(); ++j) {
        const int at = _rowsLayout->indexOf(spare[j]);
        if (at >= 0 && std::size_t(at) < shown) {
            _rowsLayout->removeWidget(spare[j]);
            _rowsLayout->addWidget(spare[j]);
        }
    }
    // Example: rows A, B and a new line X between them. makeRow leaves the layout as A, B, X; at
    // position 1 X is taken out and put in before B, and B is then found in place at 2.
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (_rowsLayout->itemAt(int(i)) && _rowsLayout->itemAt(int(i))->widget() == order[i])
            continue;
        _rowsLayout->removeWidget(order[i]);
        _rowsLayout->insertWidget(int(i), order[i]);
    }
    _rows = std::move(order);
    // A line that does not count still takes a position, so a row's index stays the index of its
    // line. isHidden tells the row's own flag; isVisible would also be false while the whole block
    // is hidden.
    for (std::size_t i = 0; i < shown; ++i) {
        _rows[i]->setLine(*lines[i], _isBatch, _tableView);
        // A replaced or returned line keeps its place but shows nothing.
        if (_rows[i]->isHidden() == counted(*lines[i]))
            _rows[i]->setVisible(counted(*lines[i]));
    }
    for (std::size_t i = shown; i < _rows.size(); ++i)
        if (!_rows[i]->isHidden())
            _rows[i]->hide();
    _rowsShown = shown;
}

// Called when a row opens its pane or is tapped, which keeps at most one pane open in the block.
void OrderGroupItemWidget::closeOtherPanes(RestaurantGoodsItemWidget* except)
{
    for (RestaurantGoodsItemWidget* row : _rows)
        if (row != except && row->isPaneOpen())
            row->closePane();
}

// _open is not flipped here; it changes when the cart's new state comes back through setGroup or
// setDesk. Without a current cart the tap does nothing.
void OrderGroupItemWidget::onHeaderTap()
{
    if (DeskShopCartController* cart = DeskShopCartController::current())
        cart->setExpand(_groupIndex, !_open, _tableView);
}

void OrderGroupItemWidget::onCheckTap()
{
    if (DeskShopCartController* cart = DeskShopCartController::current())
        cart->selectAll(_groupIndex, !_selectAll, _tableView);
}

// Serves both the row and its check box. The search covers the shown rows only, so a tap from a
// row whose line has gone is dropped instead of sending a wrong index.
void OrderGroupItemWidget::onLineTap(RestaurantGoodsItemWidget* row)
{
    const auto at = std::find(_rows.begin(), _rows.begin() + std::ptrdiff_t(_rowsShown), row);
    if (at == _rows.begin() + std::ptrdiff_t(_rowsShown))
        return;
    const std::size_t index = std::size_t(at - _rows.begin());
    // Taken as a copy, so the line handed to the cart stays the same even if the row is rebound
    // during the call. A missing isSelect counts as unticked, so the tap ticks it.
    const GoodsBean line = row->goodsBean();
    if (DeskShopCartController* cart = DeskShopCartController::current())
        cart->selectGoods(_groupIndex, int(index), line, !(line.isSelect == true), _isBatch);
}

#include "moc_OrderGroupItemWidget.cpp"
