#include "routes/cashier/retail/HangOrderGetService.h"

#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/SafeUtil.h"

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

namespace {

// The whole line as parked, when the record holds it and it reads as a goods line. The
// record's own quantity holds (an add-on's is stored as sold); add-ons come from their
// own records, no row comes back selected.
std::optional<GoodsBean> wholeLineOf(const HangOrderGoodsInfo& s)
{
    if (!s.cartLine)
        return std::nullopt;
    const std::optional<Json> json = rk::parse(*s.cartLine);
    if (!json)
        return std::nullopt;
    std::optional<GoodsBean> line = fromJson<GoodsBean>(*json);
    if (!line)
        return std::nullopt;
    line->number = s.commodityNumber;
    line->chargings.reset();
    if (line->isSelect == true)
        line->isSelect = false;
    // Priced again like any line of the cart when a member logs in, as a line read from the
    // record's fields always was.
    line->fromScanCodeAdd.reset();
    return line;
}

} // namespace

GoodsBean HangOrderGetService::toGoods(const HangOrderGoodsInfo& s)
{
    if (std::optional<GoodsBean> whole = wholeLineOf(s))
        return std::move(*whole);
    // Parked by an earlier version: the record's fields are all there is.
    GoodsBean g;
    g.id = SafeUtil::stringToInt(s.commodityId);
    g.name = s.commodityName;
    g.sellPrice = s.commoditySalesPrice;
    g.buyPrice = s.commodityBuyingPrice;
    g.number = s.commodityNumber;
    g.type = s.commodityType;
    g.spec = s.commoditySpecifications;
    g.unit = s.commodityUnit;
    g.barcode = s.barCode;
    g.resUrl = s.commodityImageUrl;
    g.isNoCode = s.isNoCode;
    g.originalSellPrice = s.originalPrice;
    g.memberPrice = s.memberPrice;
    g.discountType = s.discountType;
    g.isPriceEdit = s.isPriceEdit;
    g.commission = s.commission;
    g.style = s.style;
    g.remark = s.note;
    if (s.tastes && !s.tastes->isEmpty())
        g.tastes = GoodsCommonHandler::parserTaste(s.tastes);
    g.parentId = s.parentId;
    g.childId = s.childId;
    g.activityId = s.activityId;
    g.foldUpFold = s.foldUpFold;
    g.fold = s.fold;
    g.commodityExtraType = s.commodityExtraType;
    g.chargingRelationItems = GoodsCommonHandler::recoveryChargingRelationData(s.sunId);
    g.addMaterialId = s.addMaterialId;
    return g;
}

std::vector<GoodsBean> HangOrderGetService::restoreLines(const std::vector<HangOrderGoodsInfo>& detail)
{
    std::vector<GoodsBean> mains;
    std::vector<GoodsBean> addOns;
    // Per add-on, the line it was stored after (none before the first line).
    std::vector<std::optional<size_t>> storedUnder;
    for (const HangOrderGoodsInfo& stored : detail) {
        GoodsBean line = toGoods(stored);
        if (line.commodityExtraType == 1) {
            mains.push_back(std::move(line));
        } else if (line.commodityExtraType == 2) {
            addOns.push_back(std::move(line));
            storedUnder.push_back(mains.empty() ? std::nullopt : std::optional<size_t>(mains.size() - 1));
        }
    }
    if (addOns.empty())
        return mains;
    const std::vector<std::optional<size_t>> owners = ownersOf(mains, addOns, storedUnder);
    // The store keeps an add-on's quantity as sold; the cart keeps it per unit of its line.
    for (size_t m = 0; m < mains.size(); ++m) {
        GoodsBean& main = mains[m];
        std::vector<GoodsBean> chargings;
        const double perLine = main.number.value_or(0.0);
        for (const ChargingRelationItem& link :
             main.chargingRelationItems.value_or(std::vector<ChargingRelationItem>{}))
            for (size_t a = 0; a < addOns.size(); ++a)
                if (owners[a] == m && addOns[a].addMaterialId == link.addMaterialId) {
                    GoodsBean unit = addOns[a];
                    if (perLine != 0.0)
                        unit.number = ArithmeticComputor::divide(addOns[a].number.value_or(0.0), perLine);
                    chargings.push_back(std::move(unit));
                }
        main.chargings = std::move(chargings);
    }
    return mains;
}

std::vector<std::optional<size_t>> HangOrderGetService::ownersOf(const std::vector<GoodsBean>& mains,
                                                                 const std::vector<GoodsBean>& addOns,
                                                                 const std::vector<std::optional<size_t>>& storedUnder)
{
    const auto links = [&mains](size_t m, const std::optional<QString>& id) {
        for (const ChargingRelationItem& link :
             mains[m].chargingRelationItems.value_or(std::vector<ChargingRelationItem>{}))
            if (link.addMaterialId == id)
                return true;
        return false;
    };
    std::vector<std::optional<size_t>> owners(addOns.size());
    // (line, add-on id) pairs already given an add-on: an older record lists every add-on
    // after all lines, so one id named by two lines goes to each of them once.
    std::set<std::pair<size_t, QString>> given;
    const auto freeFor = [&](size_t m, const std::optional<QString>& id) {
        return links(m, id) && !given.contains({m, id.value_or(QString())});
    };
    for (size_t a = 0; a < addOns.size(); ++a) {
        const std::optional<QString>& id = addOns[a].addMaterialId;
        std::optional<size_t> owner;
        if (storedUnder[a] && freeFor(*storedUnder[a], id))
            owner = storedUnder[a];
        for (size_t m = 0; !owner && m < mains.size(); ++m)
            if (freeFor(m, id))
                owner = m;
        if (owner)
            given.insert({*owner, id.value_or(QString())});
        owners[a] = owner;
    }
    return owners;
}

void HangOrderGetService::getOrder(const HangOrderInfo& order)
{
    if (!order.detail || order.detail->empty())
        return;
    ShopCartForRetailController* cart = ShopCartForRetailController::current();
    if (!cart)
        return;
    cart->setNumberPlate(order.numberCard.value_or(QString()));
    if (order.waiterId) {
        ShopSaleManBean man;
        man.id = order.waiterId;
        man.assistantStaff = order.waiterName;
        man.isSelect = false;
        cart->shopSaleMan = man;
    }
    cart->addBatch(restoreLines(*order.detail), order.orderId.value_or(QString()));
    MemberController* member = MemberController::current();
    const QString phone = order.memberPhone.value_or(QString());
    if (!member || phone.isEmpty())
        return;
    // Kept by id with the phone masked, the member is read again; an order parked before the id
    // was kept holds the phone whole.
    if (order.memberId)
        member->loginAgain(*order.memberId, phone, true);
    else if (!phone.contains(QLatin1Char('*')))
        member->login(phone, std::nullopt, true);
}
