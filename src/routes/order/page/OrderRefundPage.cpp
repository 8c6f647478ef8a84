#include "routes/order/page/OrderRefundPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/order/page/OfflineOrdersPage.h"
#include "routes/order/service/OrderRefundHandler.h"
#include "routes/order/widget/OrderRefundGoodsItemWidget.h"
#include "routes/order/widget/OrderRowParts.h"
#include "utils/NumberUtil.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/CommonClickWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPane = OfflineOrdersPage::kNavigatorId;

QLabel* text(const QString& value, const QString& name, QRgb colour, int px, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    label->setObjectName(name);
    label->setStyleSheet(Theme::textSheet(colour, SizeAdapter::w(px)));
    return label;
}

} // namespace

OrderRefundPage::OrderRefundPage(OrderDetailBean order, QWidget* parent)
    : BaseNoTitlePage(parent)
    , _order(std::move(order))
{
    setObjectName(QStringLiteral("OrderRefundPage"));
}

OrderRefundPage::~OrderRefundPage() = default;

QCoro::Task<bool> OrderRefundPage::open(QWidget* context, OrderDetailBean order)
{
    const QPointer<Route> route = PaneNavigator::pushIn(context, kPane, new OrderRefundPage(std::move(order)));
    if (!route)
        co_return false;
    const QVariant result = co_await Route::result(route);
    co_return result.toBool();
}

void OrderRefundPage::initState()
{
    BaseNoTitlePage::initState();
    const CashierConfigurationService* configuration = CashierConfigurationService::getCacheInstance();
    _isShowShuiFei = OrderRefundHandler::isShuifei(_order, configuration && configuration->isRate);
    _rows = OrderRefundHandler::actionOrderGoodsList(_order);
    _entryQuantity = OrderRefundHandler::computeGoodsNumber(_rows);
}

QWidget* OrderRefundPage::buildContentWidget()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitle(content));
    auto* card = new QWidget(content);
    card->setObjectName(QStringLiteral("orderRefundCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("QWidget#orderRefundCard { background: white; border-radius: %1px; }").arg(SizeAdapter::w(12)));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(0, 0, 0, SizeAdapter::w(12));
    inner->setSpacing(0);
    inner->addWidget(buildGoodsListTitle(card));
    auto* scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("orderRefundScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _list = new QWidget;
    // The rows sit on the card's white, not on the page's grey.
    QPalette white = _list->palette();
    white.setColor(QPalette::Window, Qt::white);
    _list->setPalette(white);
    _list->setAutoFillBackground(true);
    _listColumn = new QVBoxLayout(_list);
    _listColumn->setContentsMargins(0, 0, 0, 0);
    _listColumn->setSpacing(0);
    scroll->setWidget(_list);
    inner->addWidget(scroll, 1);
    inner->addWidget(buildBottomInfo(card));
    auto* margins = new QVBoxLayout;
    margins->setContentsMargins(SizeAdapter::w(16), 0, SizeAdapter::w(16), SizeAdapter::w(16));
    margins->addWidget(card);
    column->addLayout(margins, 1);
    rebuildRows();
    return content;
}

QWidget* OrderRefundPage::buildTitle(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    SizeAdapter::bindFixedHeight(bar, 80);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    auto* back = new QPushButton(QStringLiteral("\u2039 ") + Messages::text("str_back"), bar);
    back->setObjectName(QStringLiteral("orderRefundBack"));
    SizeAdapter::bindFixedWidth(back, 160);
    back->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: #333333; "
                                       "font-size: %1px; text-align: left; }")
                            .arg(SizeAdapter::w(22)));
    connect(back, &QPushButton::clicked, this, [this] { PaneNavigator::popIn(this, kPane); });
    row->addWidget(back);
    row->addStretch(1);
    row->addWidget(text(Messages::text("str_tuihuo"), QStringLiteral("orderRefundTitle"), Theme::textDark, 26, bar));
    row->addStretch(1);
    row->addSpacing(SizeAdapter::w(160));
    return bar;
}

QWidget* OrderRefundPage::buildGoodsListTitle(QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("orderRefundHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#orderRefundHeader { background: #F5F6F8; }"));
    header->setMinimumHeight(SizeAdapter::w(56));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(SizeAdapter::w(12), 0, SizeAdapter::w(24), 0);
    row->setSpacing(SizeAdapter::w(8));
    _selectAllMark = new CircleHookSelctorWidget(_selectAll);
    CommonClickOptions options;
    options.width = 50;
    options.height = 50;
    options.radius = 25;
    options.onTap = [this] { selectAll(); };
    auto* mark = new CommonClickWidget(_selectAllMark, options, header);
    mark->setObjectName(QStringLiteral("orderRefundSelectAll"));
    row->addWidget(mark);
    const char* const before[]
        = {"str_order_info_goods_list_name", "str_order_info_goods_list_specification", "str_order_info_original_price",
           "str_order_info_discount_amount", "str_order_info_sell_price"};
    for (const char* key : before)
        row->addWidget(orderrows::cell(Messages::text(key), header), key == before[0] ? 20 : 10);
    QLabel* quantity = orderrows::cell(Messages::text("str_shuliang"), header);
    SizeAdapter::bindFixedWidth(quantity, 200);
    row->addWidget(quantity);
    row->addWidget(orderrows::cell(Messages::text("str_order_info_amount"), header), 10);
    if (_isShowShuiFei)
        row->addWidget(orderrows::cell(Messages::text("str_shuifei"), header), 10);
    return header;
}

QWidget* OrderRefundPage::buildGoodsItem(int index, QWidget* parent)
{
    OrderInfoGoodsBean* line = &_rows[size_t(index)];
    auto* row = new OrderRefundGoodsItemWidget(
        line, [this] { onRowChanged(); }, [this](const OrderInfoGoodsBean& gone) { onRowDeleted(gone); },
        _isShowShuiFei, OrderRefundHandler::restOf(*line), parent);
    return row;
}

QWidget* OrderRefundPage::buildBottomInfo(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    SizeAdapter::bindFixedHeight(bar, 88);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    row->setSpacing(SizeAdapter::w(16));
    row->addStretch(1);
    _fees = text(QString(), QStringLiteral("orderRefundFees"), Theme::textDark, 22, bar);
    _quantity = text(QString(), QStringLiteral("orderRefundQuantity"), Theme::textDark, 22, bar);
    row->addWidget(_fees);
    row->addWidget(_quantity);
    row->addWidget(text(Messages::text("str_yintui"), QStringLiteral("orderRefundDueLabel"), Theme::textDark, 22, bar));
    _amount = text(QString(), QStringLiteral("orderRefundAmount"), Theme::alertRed, 28, bar);
    row->addWidget(_amount);
    auto* confirm = new QPushButton(Messages::text("str_querentuihuo"), bar);
    confirm->setObjectName(QStringLiteral("orderRefundConfirm"));
    SizeAdapter::bindFixedSize(confirm, 200, 64);
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                          "border-radius: %2px; font-size: %3px; }")
                               .arg(Theme::css(Theme::alertRed))
                               .arg(SizeAdapter::w(8))
                               .arg(SizeAdapter::w(22)));
    connect(confirm, &QPushButton::clicked, this, &OrderRefundPage::refund);
    row->addWidget(confirm);
    refreshBottom();
    return bar;
}

void OrderRefundPage::rebuildRows()
{
    if (!_listColumn)
        return;
    while (QLayoutItem* item = _listColumn->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < int(_rows.size()); ++i)
        _listColumn->addWidget(buildGoodsItem(i, _list));
    _listColumn->addStretch(1);
    if (_selectAllMark)
        _selectAllMark->setSelected(_selectAll);
    refreshBottom();
}

void OrderRefundPage::refreshBottom()
{
    if (!_amount)
        return;
    const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(_order, _rows, _entryQuantity);
    _fees->setVisible(a.commission != 0);
    _fees->setText(Messages::text("str_order_fees_amount") + QLatin1Char(' ') + NumberUtil::money(a.commission));
    _quantity->setText(Messages::text("str_gjspth", {orderrows::quantity(a.pieces)}));
    _amount->setText(NumberUtil::money(a.refund));
}

void OrderRefundPage::onRowChanged()
{
    const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(_order, _rows, _entryQuantity);
    _selectAll = a.whole;
    if (_selectAllMark)
        _selectAllMark->setSelected(_selectAll);
    refreshBottom();
}

void OrderRefundPage::onRowDeleted(const OrderInfoGoodsBean& line)
{
    const auto gone
        = std::find_if(_rows.begin(), _rows.end(), [&line](const OrderInfoGoodsBean& row) { return &row == &line; });
    if (gone == _rows.end())
        return;
    _rows.erase(gone);
    // The rows hold their lines by address: a removal rebuilds the list.
    rebuildRows();
}

void OrderRefundPage::selectAll()
{
    _selectAll = !_selectAll;
    OrderRefundHandler::selectAll(_rows, _selectAll);
    rebuildRows();
}

void OrderRefundPage::refund()
{
    if (_settling)
        return;
    const OrderRefundHandler::Amounts a = OrderRefundHandler::compute(_order, _rows, _entryQuantity);
    if (_rows.empty() || a.quantity == 0) {
        ToastMan::show(Messages::text("str_qxzthsp"), this);
        return;
    }
    SettleInfoParam param = OrderRefundHandler::settleInfo(_order, _rows, a);
    QPointer<OrderRefundPage> self(this);
    param.refundSuccessCallback = [self] {
        if (self && !self->isDisposed())
            PaneNavigator::popIn(self, kPane, true);
    };
    _settling = true;
    auto settle = [](QPointer<OrderRefundPage> page, SettleInfoParam order) -> QCoro::Task<> {
        QCoro::Task<> settlement = SettlementMainPage::openAndWait(page, std::move(order));
        co_await std::move(settlement);
        // A refusal leaves this page, its selection and amounts as they were.
        if (page)
            page->_settling = false;
    };
    startDetached(settle(self, std::move(param)), this, QStringLiteral("refund"));
}

#include "moc_OrderRefundPage.cpp"
