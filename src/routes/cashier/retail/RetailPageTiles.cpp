// The operation column of the retail page and what its tiles do.
#include "routes/cashier/retail/RetailPage.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/GoodsWithNoCodeDialog.h"
#include "routes/cashier/retail/HangOrderDialog.h"
#include "routes/cashier/retail/HangOrderGetService.h"
#include "routes/cashier/retail/NumberPlateDialog.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/retail/ShoppingGuideDialog.h"
#include "routes/common/GlobalController.h"
#include "routes/common/NumberPlateService.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPlace = QStringLiteral("RetailPage");

RetailPage::SettlementOpener& settlementOpener()
{
    static RetailPage::SettlementOpener opener;
    return opener;
}

RetailPage::MemberDialogOpener& memberDialogOpener()
{
    static RetailPage::MemberDialogOpener opener;
    return opener;
}

bool memberLoggedIn()
{
    const MemberController* member = MemberController::current();
    return member && member->isMemberLogin();
}

} // namespace

void RetailPage::setSettlementOpener(SettlementOpener opener)
{
    settlementOpener() = std::move(opener);
}

void RetailPage::setMemberDialogOpener(MemberDialogOpener opener)
{
    memberDialogOpener() = std::move(opener);
}

QPushButton* RetailPage::tile(const char* objectName, const QString& text, std::function<void()> onTap)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setStyleSheet(QStringLiteral("QPushButton { background: #4A4D55; color: white; border: none; "
                                         "border-radius: 6px; }"));
    SizeAdapter::bind(button, [button] {
        button->setFixedHeight(SizeAdapter::w(80));
        QFont f = button->font();
        f.setPixelSize(std::max(1, int(SizeAdapter::textSize(20))));
        button->setFont(f);
    });
    connect(button, &QPushButton::clicked, this, std::move(onTap));
    return button;
}

QWidget* RetailPage::buildOperationColumn()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("retailOperations"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(layout, [layout] { layout->setSpacing(SizeAdapter::w(8)); });

    QPushButton* noCode = tile("tileNoCode", Messages::text(QStringLiteral("str_wumashangping")),
                               [this] { run(addNoCodeGoods(), "noCode"); });
    noCode->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                         "border-radius: 6px; }")
                              .arg(Theme::css(Theme::primary)));
    layout->addWidget(noCode);
    layout->addWidget(tile("tileReturns", Messages::text(QStringLiteral("str_tuihuo")), [this] { refundByGoods(); }));
    layout->addWidget(
        tile("tileClean", Messages::text(QStringLiteral("str_qingkongshangping")), [this] { cleanCart(); }));
    _plateTile = tile("tileNumberPlate", Messages::text(QStringLiteral("str_haomapai")),
                      [this] { run(chooseNumberPlate(), "numberPlate"); });
    layout->addWidget(_plateTile);
    _parkTile = tile("tilePark", QString(), [this] { run(parkOrPickUp(), "parkOrPickUp"); });
    layout->addWidget(_parkTile);
    _salesmanTile = tile("tileSalesman", Messages::text(QStringLiteral("str_daogouyuan")),
                         [this] { run(chooseSalesman(), "salesman"); });
    layout->addWidget(_salesmanTile);
    layout->addStretch(1);
    QPushButton* member = tile("tileMember", Messages::text(QStringLiteral("str_huiyuan")), [this] { openMember(); });
    member->setStyleSheet(QStringLiteral("QPushButton { background: #FFB020; color: white; border: none; "
                                         "border-radius: 6px; }"));
    layout->addWidget(member);

    auto* settleTile = new QPushButton(Messages::text(QStringLiteral("str_shouyin")));
    settleTile->setObjectName(QStringLiteral("tileSettle"));
    settleTile->setStyleSheet(QStringLiteral("QPushButton { background: #FF3B30; color: white; border: none; "
                                             "border-radius: 6px; }"));
    SizeAdapter::bind(settleTile, [settleTile] {
        settleTile->setFixedHeight(SizeAdapter::w(120));
        QFont f = settleTile->font();
        f.setPixelSize(std::max(1, int(SizeAdapter::textSize(32))));
        settleTile->setFont(f);
    });
    connect(settleTile, &QPushButton::clicked, this, [this] { run(settle(), "settle"); });
    layout->addWidget(settleTile);
    return column;
}

void RetailPage::refreshTiles()
{
    if (!_parkTile || !_cart)
        return;
    std::optional<NumberPlateStatusBean> plates;
    if (_globalController && _globalController->numberPlateService())
        plates = _globalController->numberPlateService()->numberPlateStatus;
    _plateTile->setVisible(plates && plates->enableNumberPlate == true && plates->numberPlateType == 0);
    _salesmanTile->setVisible(_cart->shoppingGuideEnabled());
    if (!_cart->isEmpty()) {
        _parkTile->setText(Messages::text(QStringLiteral("str_guadan")));
        _parkTile->setProperty("badge", 0);
        return;
    }
    const int count = HangOrderService().getHangOrderCountWithCurrentUser();
    const QString pickUp = Messages::text(QStringLiteral("str_qudan"));
    _parkTile->setText(count > 0 ? QStringLiteral("%1 (%2)").arg(pickUp).arg(count) : pickUp);
    _parkTile->setProperty("badge", count);
}

QCoro::Task<> RetailPage::addNoCodeGoods()
{
    QPointer<RetailPage> self(this);
    const std::optional<double> price = co_await GoodsWithNoCodeDialog::show(this);
    if (!self || !price || !_cart)
        co_return;
    co_await _cart->add(GoodsCommonHandler::createNoCodeGoodsBean(*price));
}

void RetailPage::refundByGoods()
{
    std::vector<GoodsBean> list = _cart->findSettleGoodsList();
    if (list.empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxtjsp")), this);
        return;
    }
    // The main lines of the list are the cart's own lines: their refund figures go there too.
    for (std::vector<GoodsBean>* lines : {&list, &_cart->goodsList}) {
        for (GoodsBean& line : *lines) {
            line.refundPrice = line.sellPrice;
            line.sumPrice = ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), line.number.value_or(0.0), 2);
        }
    }
    if (memberLoggedIn()) {
        ToastMan::show(Messages::text(QStringLiteral("str_thspbnsyhy")), this);
        return;
    }
    SettleInfoParam order;
    order.orderType = OrderType::refundByGoods;
    ShopSaleManBean man;
    if (_cart->shopSaleMan) {
        man.id = _cart->shopSaleMan->id;
        man.assistantStaff = _cart->shopSaleMan->assistantStaff;
    }
    man.isSelect = false;
    order.saleManInfo = man;
    order.refundAmount = _cart->getOrderPaidAmount();
    order.goodsBeans = std::move(list);
    if (settlementOpener())
        settlementOpener()(this, order);
    else
        MLog::d(kPlace, QStringLiteral("refundByGoods"), QStringLiteral("no settlement page installed"));
}

void RetailPage::cleanCart()
{
    _cart->clean();
}

QCoro::Task<> RetailPage::chooseNumberPlate()
{
    QPointer<RetailPage> self(this);
    const std::optional<QString> plate = co_await NumberPlateDialog::show(this);
    if (!self || !plate || !_cart)
        co_return;
    _cart->setNumberPlate(*plate);
}

QCoro::Task<> RetailPage::parkOrPickUp()
{
    QPointer<RetailPage> self(this);
    if (!_cart->isEmpty()) {
        HangOrderCart parked;
        parked.lines = _cart->goodsList;
        if (_cart->shopSaleMan) {
            parked.waiterId = _cart->shopSaleMan->id;
            parked.waiterName = _cart->shopSaleMan->assistantStaff;
        }
        parked.numberCard = _cart->numberPlate();
        MemberController* member = MemberController::current();
        if (member && member->isMemberLogin() && member->memberInfo())
            parked.memberPhone = member->memberInfo()->phone;
        showLoading();
        const bool stored = HangOrderService().hangOrder(parked);
        hideLoading();
        // Only a stored order may leave the cart.
        if (!stored) {
            ToastMan::show(Messages::text(QStringLiteral("str_qingqiushibai")), this);
            co_return;
        }
        _cart->clean();
        if (member)
            member->logout();
        co_return;
    }
    if (HangOrderService().getHangOrderCountWithCurrentUser() == 0) {
        ToastMan::show(Messages::text(QStringLiteral("str_mygdsj")), this);
        co_return;
    }
    const std::optional<HangOrderInfo> order = co_await HangOrderDialog::show(this);
    if (!self)
        co_return;
    if (order)
        HangOrderGetService().getOrder(*order);
    refresh();
}

QCoro::Task<> RetailPage::chooseSalesman()
{
    if (_cart->isEmpty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxtjsp")), this);
        co_return;
    }
    QPointer<RetailPage> self(this);
    const std::optional<ShopSaleManBean> man = co_await ShoppingGuideDialog::show(this);
    if (!self || !man || !_cart)
        co_return;
    _cart->setShopSaleMan(*man);
    refresh();
}

void RetailPage::openMember()
{
    const MemberController* member = MemberController::current();
    std::optional<QString> phone;
    if (member && member->isMemberLogin() && member->memberInfo())
        phone = member->memberInfo()->phone.value_or(QString());
    if (memberDialogOpener())
        memberDialogOpener()(this, phone);
    else
        MLog::d(kPlace, QStringLiteral("openMember"), QStringLiteral("no member dialogs installed"));
}

QCoro::Task<> RetailPage::settle()
{
    std::vector<GoodsBean> list = _cart->findSettleGoodsList();
    if (list.empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxtjsp")), this);
        co_return;
    }
    SettleInfoParam order;
    order.industryMode = IndustryMode::retail;
    order.orderType = OrderType::cashier;
    order.saleManInfo = _cart->shopSaleMan;
    if (!_cart->numberPlate().isEmpty())
        order.numberPlate = _cart->numberPlate();
    order.goodsBeans = std::move(list);
    if (settlementOpener())
        settlementOpener()(this, order);

    QPointer<RetailPage> self(this);
    QPointer<ShopCartForRetailController> cart(_cart);
    showLoading();
    const std::optional<std::vector<GoodsBean>> changed = co_await cart->queryGoodsActivityInfo();
    if (!self || !cart)
        co_return;
    hideLoading();
    if (changed && !changed->empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_bfsphdbgqcxjs")), this);
        cart->setGoodsActivityChanged(true);
    }
}
