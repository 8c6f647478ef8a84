/*
 * Holds two copies of a goods line: the original, and a working copy that loads and edits change
 * until doSubmit merges them or picks one to hand back. setUp has to run before startLoading,
 * because the loads read the type, id, barcode and add-on list from the working copy. The loads
 * are coroutines that merge the server's answer into this state and then call onRefreshState, so
 * the host redraws. Quantity and remark live in their own members until doSubmit writes them into
 * the line. The add-on records in associatedGoodsMap link the last load to submission, where the
 * add-on lines are built from them.
 */
#include "routes/cashier/goods/GoodsInfoService.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/HalfSizeDividerScreen.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/goods/GoodsInfoBody.h"
#include "routes/cashier/goods/GoodsInfoLines.h"
#include "routes/cashier/goods/GoodsInfoRequests.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "widgets/CustomSimpleCardWidget.h"

#include <QWidget>

#include <algorithm>

namespace {

namespace requests = goodsinforequests;

// Passes each item through copyOf, as init does for the line itself, so that nested beans follow
// the same copying rules instead of those of a plain vector copy.
template <class T>
std::vector<T> copies(const std::vector<T>& list)
{
    std::vector<T> out;
    out.reserve(list.size());
    for (const T& item : list)
        out.push_back(copyOf(item));
    return out;
}

// An add-on counts as chosen by a quantity above zero; isCheck plays no part here. The pointers
// lead into the lists of the goods passed in, so they hold only until those lists are replaced or
// resized.
std::vector<const AssociatedGoodsBean*> selectedOf(const GoodsBean& goods)
{
    std::vector<const AssociatedGoodsBean*> out;
    if (!goods.associatedList)
        return out;
    for (const AssociatedBean& group : *goods.associatedList) {
        if (!group.valueList)
            continue;
        for (const AssociatedGoodsBean& value : *group.valueList) {
            if (value.number.value_or(0) > 0)
                out.push_back(&value);
        }
    }
    return out;
}

} // namespace

GoodsInfoService::GoodsInfoService(Host host, bool dialog, QObject* parent)
    : QObject(parent)
    , isDialog(dialog)
    , _host(std::move(host))
{
}

// Every callback is guarded by a QPointer to the page, because a load can finish after the page
// has gone; the call then does nothing. A cancelled edit reaches the page as an invalid QVariant,
// an accepted one as a QVariant holding the GoodsBean.
GoodsInfoService::Host GoodsInfoService::hostOf(BaseWidget* page, std::function<void()> refresh,
                                                std::function<void(const QVariant&)> close)
{
    QPointer<BaseWidget> self(page);
    Host host;
    host.onRefreshState = [self, refresh = std::move(refresh)] {
        if (self)
            refresh();
    };
    host.showLoading = [self] {
        if (self)
            self->showLoading();
    };
    host.hideLoading = [self] {
        if (self)
            self->hideLoading();
    };
    host.close = [self, close = std::move(close)](std::optional<GoodsBean> result) {
        if (self)
            close(result ? QVariant::fromValue(*result) : QVariant());
    };
    host.context = page;
    return host;
}

void GoodsInfoService::setUp(GoodsBean line)
{
    // Stamped before init, so that both the original and the working copy carry the id of the line
    // being replaced, whichever of them doSubmit returns.
    line.beforeEditSpecMaterialId = line.addMaterialId;
    // This price is the baseline that doSubmit compares with to find out whether the unit price
    // was changed by hand.
    goodsPrice = line.sellPrice.value_or(0);
    // A line without a quantity starts at 0 in a dialog and at 1 elsewhere.
    goodsNumber = line.number.value_or(isDialog ? 0 : 1);
    remark = line.remark;
    originalGoodsId = line.id;
    init(line);
    setupAssociatedGoodsLocalId();
}

void GoodsInfoService::setupAssociatedGoodsLocalId()
{
    goodsinfolines::setupAssociatedGoodsLocalId(_goodsBean);
}

void GoodsInfoService::init(const GoodsBean& line)
{
    _originalGoodsBean = line;
    _goodsBean = copyOf(line);
}

// Type 4 loads its specifications first and then its add-ons. Other goods load just the add-ons in
// a dialog, while elsewhere doQuery may refresh the goods record before them. A line without a
// type counts as type 1.
QCoro::Task<> GoodsInfoService::startLoading()
{
    if (getGoodsType() == 4)
        co_await querySpecsAndRelationGoods();
    else if (isDialog)
        co_await queryRelationGoods();
    else
        co_await doQuery();
}

QCoro::Task<> GoodsInfoService::doQuery()
{
    // The service can be destroyed while the coroutine is suspended. The QPointer is a local of
    // the coroutine, so it can still be tested afterwards, and no member may be touched before
    // that test.
    QPointer<GoodsInfoService> self(this);
    if (isQueryGoodsInfo) {
        co_await queryGoodsInfo();
        if (!self)
            co_return;
    }
    co_await queryRelationGoods();
}

// Replaces the practices and add-ons of the line with the server's current ones, keeping the
// choices already made. A failure is reported and an empty answer is ignored; in both cases the
// line stays as it was, and doQuery still goes on to the add-on records.
QCoro::Task<> GoodsInfoService::queryGoodsInfo()
{
    QPointer<GoodsInfoService> self(this);
    showLoading();
    associatedGoodsMap.clear();
    const std::vector<qint64> ids{_goodsBean.id.value_or(0)};
    requests::Outcome<std::vector<GoodsBean>> answer = co_await requests::goodsByIds(ids);
    if (!self)
        co_return;
    hideLoading();
    if (answer.failure) {
        requests::report(answer.failure, QStringLiteral("queryGoodsInfo"), context());
        co_return;
    }
    if (answer.value.empty())
        co_return;
    applyFreshGoods(std::move(answer.value.front()));
    onRefreshState();
}

// Merges the choices of the original line into the fresh record, then stores the result in both
// copies. Just the practice and add-on lists are taken; the name, price and other fields of the
// fresh record are dropped. A list that is absent from the fresh record becomes absent in both
// copies too.
void GoodsInfoService::applyFreshGoods(GoodsBean fresh)
{
    // Practices: the fresh groups take the choices of the line's values with the same id.
    if (_originalGoodsBean.wayList && !_originalGoodsBean.wayList->empty() && fresh.wayList
        && !fresh.wayList->empty()) {
        for (PracticeBean& group : *fresh.wayList) {
            if (!group.valueList)
                continue;
            for (PracticeInfo& value : *group.valueList) {
                // The server's own mark is cleared first, so a practice that the line does not
                // know ends up unchecked. If the line has no practices at all, this block is
                // skipped and the fresh marks stay.
                value.isCheck = false;
                for (const PracticeBean& old : *_originalGoodsBean.wayList) {
                    for (const PracticeInfo& oldValue : old.valueList.value_or(std::vector<PracticeInfo>{})) {
                        if (oldValue.id == value.id)
                            value.isCheck = oldValue.isCheck;
                    }
                }
            }
        }
    }
    _originalGoodsBean.wayList = fresh.wayList;
    _goodsBean.wayList = fresh.wayList ? std::optional(copies(*fresh.wayList)) : std::nullopt;

    // Add-ons: the fresh values take the quantities of the line's add-on links.
    const auto& items = _originalGoodsBean.chargingRelationItems;
    if (items && !items->empty() && fresh.associatedList && !fresh.associatedList->empty()) {
        for (AssociatedBean& group : *fresh.associatedList) {
            if (!group.valueList)
                continue;
            for (AssociatedGoodsBean& value : *group.valueList) {
                for (const ChargingRelationItem& item : *items) {
                    // Both ids have to match, since the value id is looked at within its add-on
                    // group. A link with commodityNum 2 gives the fresh value quantity 2 and
                    // checks it; a link with no quantity or 0 changes nothing.
                    if (item.associatedId == value.associatedId && item.valueId == value.valueId
                        && item.commodityNum.value_or(0) > 0) {
                        value.number = item.commodityNum;
                        value.isCheck = true;
                    }
                }
            }
        }
    }
    _originalGoodsBean.associatedList = fresh.associatedList;
    _goodsBean.associatedList = fresh.associatedList ? std::optional(copies(*fresh.associatedList)) : std::nullopt;
    // The add-on list has just been replaced, so the set-up done in setUp has to be repeated on
    // the new values.
    setupAssociatedGoodsLocalId();
}

// Loads the goods records behind the add-ons, which supply their prices here and their lines in
// doSubmit. The map is emptied before anything else, so records of a former specification cannot
// remain when the new goods has no add-ons or the request fails.
QCoro::Task<> GoodsInfoService::queryRelationGoods()
{
    associatedGoodsMap.clear();
    std::vector<qint64> ids;
    for (const AssociatedBean& group : _goodsBean.associatedList.value_or(std::vector<AssociatedBean>{})) {
        for (const AssociatedGoodsBean& value : group.valueList.value_or(std::vector<AssociatedGoodsBean>{})) {
            // Several groups may offer the same goods, so each id is asked for once and in order
            // of first appearance: 7, 9, 7 becomes 7, 9.
            if (value.commodityId && std::find(ids.begin(), ids.end(), *value.commodityId) == ids.end())
                ids.push_back(*value.commodityId);
        }
    }
    if (ids.empty())
        co_return;

    QPointer<GoodsInfoService> self(this);
    showLoading();
    requests::Outcome<std::vector<GoodsBean>> answer = co_await requests::goodsByIds(ids);
    if (!self)
        co_return;
    hideLoading();
    if (answer.failure) {
        requests::report(answer.failure, QStringLiteral("queryRelationGoods"), context());
        // The view is refreshed even on failure, as the add-ons can still be shown with the prices
        // they already have.
        onRefreshState();
        co_return;
    }
    for (GoodsBean& record : answer.value) {
        if (!record.id)
            continue;
        // The list price is filled in before updateCommoditySalePrice receives the record, so it
        // holds the sale price as the server sent it.
        if (!record.originalSellPrice)
            record.originalSellPrice = record.sellPrice;
        GoodsCommonHandler::updateCommoditySalePrice(record);
        // If the answer repeats an id, emplace keeps the first record.
        associatedGoodsMap.emplace(*record.id, std::move(record));
    }
    updateAssociatedGoodsSellPrice();
    onRefreshState();
}

// Gives the add-ons the prices of their loaded records. Values with isEditPrice set are passed
// over, because a late answer would otherwise undo a price the cashier has spread over the line.
// Values without a goods id or a loaded record keep their prices.
void GoodsInfoService::updateAssociatedGoodsSellPrice()
{
    if (associatedGoodsMap.empty() || !_goodsBean.associatedList)
        return;
    for (AssociatedBean& group : *_goodsBean.associatedList) {
        if (!group.valueList)
            continue;
        for (AssociatedGoodsBean& value : *group.valueList) {
            const auto found
                = value.commodityId ? associatedGoodsMap.find(*value.commodityId) : associatedGoodsMap.end();
            if (found == associatedGoodsMap.end() || value.isEditPrice == true)
                continue;
            value.originalSellPrice = found->second.originalSellPrice;
            value.sellPrice = found->second.sellPrice;
        }
    }
}

// Loads two lists: the groups the shop offers, which the editor lets the cashier choose from, and
// the groups the goods itself has. The second list serves to mark the current values in the first.
// After a failure the add-on records are not asked for.
QCoro::Task<> GoodsInfoService::querySpecsAndRelationGoods()
{
    QPointer<GoodsInfoService> self(this);
    showLoading();
    requests::Outcome<GoodsSpecModel> answer = co_await requests::specStructure(_goodsBean.id, _goodsBean.barcode);
    if (!self)
        co_return;
    hideLoading();
    if (answer.failure) {
        requests::report(answer.failure, QStringLiteral("querySpecsAndRelationGoods"), context(), true);
        co_return;
    }
    commShopSpecList = answer.value.commShopSpecList.value_or(std::vector<SpecGroup>{});
    goodsSpecList = answer.value.specs.value_or(std::vector<SpecGroup>{});
    originalSpecIds.clear();
    for (const SpecGroup& group : goodsSpecList) {
        for (const Spec& value : group.list.value_or(std::vector<Spec>{})) {
            if (value.id)
                originalSpecIds.push_back(*value.id);
        }
    }
    // Groups are matched by id first and values by id within the group. Groups that the goods does
    // not have keep the marks they came with.
    for (SpecGroup& group : commShopSpecList) {
        if (!group.list || group.list->empty())
            continue;
        const auto own = std::find_if(goodsSpecList.begin(), goodsSpecList.end(),
                                      [&](const SpecGroup& g) { return g.id == group.id; });
        if (own == goodsSpecList.end())
            continue;
        for (const Spec& ownValue : own->list.value_or(std::vector<Spec>{})) {
            for (Spec& value : *group.list) {
                if (value.id == ownValue.id)
                    value.isSelect = true;
            }
        }
    }
    onRefreshState();
    // The chosen add-ons of a multi-size goods become add-on lines only with their goods records.
    co_await queryRelationGoods();
}

// Looks up the goods that matches the chosen specification and makes it the working copy. Nothing
// is asked while a group has no chosen value or no values at all, because the server needs a
// complete combination. With two groups, choosing a value in the first alone sends no request.
QCoro::Task<> GoodsInfoService::onMoreSpecChanged()
{
    if (commShopSpecList.empty())
        co_return;
    // These pointers lead into commShopSpecList, so they are turned into plain strings before the
    // coroutine suspends, when the list could change.
    std::vector<const Spec*> chosen;
    for (const SpecGroup& group : commShopSpecList) {
        if (!group.list || group.list->empty())
            co_return;
        bool any = false;
        for (const Spec& value : *group.list) {
            if (value.isSelect == true) {
                chosen.push_back(&value);
                any = true;
            }
        }
        if (!any)
            co_return;
    }
    QStringList specIds;
    QStringList valueTexts;
    for (const Spec* value : chosen) {
        // The ids and the texts are collected in group order and joined by commas: values 11 and
        // 25 give the request "11,25", while their texts joined the same way become the line's
        // specification text.
        specIds << QString::number(value->id.value_or(0));
        valueTexts << value->value.value_or(QString());
    }
    const QString valuesText = valueTexts.join(QLatin1Char(','));

    QPointer<GoodsInfoService> self(this);
    showLoading();
    const QString specs = specIds.join(QLatin1Char(','));
    requests::Outcome<std::vector<GoodsBean>> answer = co_await requests::goodsBySpec(specs, _goodsBean.barcode);
    if (!self)
        co_return;
    hideLoading();
    if (answer.failure) {
        requests::report(answer.failure, QStringLiteral("onMoreSpecChanged"), context(), true);
        co_return;
    }
    // No goods exists for this combination, so the line keeps its former goods while the new
    // choice stays marked in the list.
    if (answer.value.empty()) {
        toast(Messages::text("str_wcdgggsp"));
        co_return;
    }
    GoodsBean next = std::move(answer.value.front());
    // The server's record knows nothing of the bill, so the fields that tie the line to its order
    // and table are carried over. The replaced line is still the one the editor was opened with,
    // however many specifications were tried in between, hence the id from the original.
    next.beforeEditSpecMaterialId = _originalGoodsBean.addMaterialId;
    next.orderStatus = _goodsBean.orderStatus;
    next.number = _goodsBean.number;
    next.tableId = _goodsBean.tableId;
    next.tableName = _goodsBean.tableName;
    next.originalSellPrice = next.sellPrice;
    next.spec = valuesText;
    // The old add-on lines and links belong to the other goods: kept, they would give the
    // new line wrong merge keys. The chosen goods' own add-ons are set up afresh.
    next.chargings = std::vector<GoodsBean>{};
    next.chargingRelationItems = std::vector<ChargingRelationItem>{};
    _goodsBean = std::move(next);
    // A price the server gives for the other size is not a price set by hand.
    goodsPrice = _goodsBean.sellPrice.value_or(0);
    setupAssociatedGoodsLocalId();
    onRefreshState();
    co_await queryRelationGoods();
}

// Gives editable access to the chosen add-ons of the working copy. The pointers must not be kept
// across a load, since that may replace the list they lead into.
std::vector<AssociatedGoodsBean*> GoodsInfoService::getSelectedAssociatedGoods()
{
    std::vector<AssociatedGoodsBean*> out;
    if (!_goodsBean.associatedList)
        return out;
    for (AssociatedBean& group : *_goodsBean.associatedList) {
        if (!group.valueList)
            continue;
        for (AssociatedGoodsBean& value : *group.valueList) {
            if (value.number.value_or(0) > 0)
                out.push_back(&value);
        }
    }
    return out;
}

bool GoodsInfoService::hasSelectedAssociatedGoods() const
{
    return !selectedOf(_goodsBean).empty();
}

// Adds the chosen add-ons, each multiplied by its quantity per unit of goods, to the goods' own
// price. Goods at 10 with three add-ons at 2 give 16. A missing price counts as 0, and the
// quantity of the line itself is left out.
double GoodsInfoService::unitPrice(bool original) const
{
    double sum = (original ? _goodsBean.originalSellPrice : _goodsBean.sellPrice).value_or(0);
    for (const AssociatedGoodsBean* value : selectedOf(_goodsBean)) {
        const double price = (original ? value->originalSellPrice : value->sellPrice).value_or(0);
        sum = ArithmeticComputor::add(sum, ArithmeticComputor::multiply(price, value->number.value_or(0)));
    }
    return sum;
}

// Any difference from the list price counts, so a raised price is reported as well as a lowered
// one.
bool GoodsInfoService::checkPriceDiscount() const
{
    return computeGoodsSellPrice() != computeGoodsOriginalSellPrice();
}

// Spreads a price for the whole unit over the goods and its chosen add-ons in proportion. With
// goods at 20 and two add-ons at 5 the total is 30; a price of 24 gives the ratio 0.8, so the
// goods becomes 16 and each add-on 4, and 16 + 2 * 4 is 24 again.
void GoodsInfoService::editGoodsPriceContainAssociatedGoods(double price)
{
    const double total = computeGoodsSellPrice();
    if (total == 0) {
        // Nothing to spread over: the price is the main goods' own.
        _goodsBean.sellPrice = price;
        _goodsBean.isPriceEdit = true;
        onRefreshState();
        return;
    }
    const double ratio = ArithmeticComputor::divideDecimal(price, total, 5);
    _goodsBean.sellPrice = ArithmeticComputor::multiply(_goodsBean.sellPrice.value_or(0), ratio);
    _goodsBean.isPriceEdit = true;
    for (AssociatedGoodsBean* value : getSelectedAssociatedGoods()) {
        value->sellPrice = ArithmeticComputor::multiply(value->sellPrice.value_or(0), ratio);
        // This mark keeps updateAssociatedGoodsSellPrice from writing the record's price over the
        // spread one.
        value->isEditPrice = true;
    }
    onRefreshState();
}

// Restores the list prices of the goods and of all its add-ons, chosen or not, and clears the
// marks so that later loads may set add-on prices again. It does not refresh the view;
// onDiscountButton does so after the call.
void GoodsInfoService::cancelGoodsDiscountPrice()
{
    _goodsBean.sellPrice = _goodsBean.originalSellPrice;
    _goodsBean.isPriceEdit = false;
    if (!_goodsBean.associatedList)
        return;
    for (AssociatedBean& group : *_goodsBean.associatedList) {
        if (!group.valueList)
            continue;
        for (AssociatedGoodsBean& value : *group.valueList) {
            value.isEditPrice = false;
            value.sellPrice = value.originalSellPrice;
        }
    }
}

void GoodsInfoService::onPriceTapped()
{
    isShowEditPrice = true;
    onRefreshState();
}

void GoodsInfoService::onDiscountButton(bool discountShown)
{
    if (discountShown)
        cancelGoodsDiscountPrice();
    else
        isShowEditPrice = true;
    onRefreshState();
}

void GoodsInfoService::onPriceConfirmed(double price)
{
    isShowEditPrice = false;
    // Without add-ons the price is the goods' own. isPriceEdit is not set here, because doSubmit
    // sets it when the price differs from goodsPrice.
    if (!hasSelectedAssociatedGoods()) {
        _goodsBean.sellPrice = price;
        onRefreshState();
        return;
    }
    editGoodsPriceContainAssociatedGoods(price);
}

void GoodsInfoService::onNumberAdd()
{
    if (goodsNumber >= kMaxNumber)
        return;
    goodsNumber = ArithmeticComputor::add(goodsNumber, 1);
    onRefreshState();
}

void GoodsInfoService::onNumberReduce()
{
    // The key stops at 1: 2 becomes 1, and 1 stays as it is.
    if (goodsNumber <= 1)
        return;
    goodsNumber = ArithmeticComputor::subtract(goodsNumber, 1);
    onRefreshState();
}

void GoodsInfoService::onNumberTapped()
{
    isShowEditNumber = true;
    onRefreshState();
}

void GoodsInfoService::onNumberConfirmed(double number)
{
    isShowEditNumber = false;
    goodsNumber = number;
    onRefreshState();
}

void GoodsInfoService::closeOverlays()
{
    isShowEditPrice = false;
    isShowEditNumber = false;
    onRefreshState();
}

void GoodsInfoService::cancel()
{
    if (_host.close)
        _host.close(std::nullopt);
}

// Tells whether the retail cart already has a line with the newly chosen goods. Keeping the
// original goods is no conflict, as the line would then find itself, and without a cart there is
// nothing to clash with.
bool GoodsInfoService::checkMultiSpecExistInRetailBill() const
{
    const ShopCartSeam* cart = ShopCartSeam::retailCart();
    if (!cart || (originalGoodsId && originalGoodsId == _goodsBean.id))
        return false;
    const std::vector<GoodsBean> lines = cart->lines();
    return std::any_of(lines.begin(), lines.end(), [&](const GoodsBean& g) { return g.id == _goodsBean.id; });
}

// The same rule for the table cart, checked against the lines that findSettleGoodsList returns.
bool GoodsInfoService::checkMultiSpecExistInRestauranBill() const
{
    const ShopCartSeam* cart = ShopCartSeam::tableCart();
    if (!cart || (originalGoodsId && originalGoodsId == _goodsBean.id))
        return false;
    const std::vector<GoodsBean> lines = cart->findSettleGoodsList();
    return std::any_of(lines.begin(), lines.end(), [&](const GoodsBean& g) { return g.id == _goodsBean.id; });
}

// Each practice group that offers values needs a checked one; groups without values are passed
// over. The first group left open is named in the toast and ends the check.
bool GoodsInfoService::checkGoodsPracticeValid()
{
    for (const PracticeBean& group : _goodsBean.wayList.value_or(std::vector<PracticeBean>{})) {
        if (!group.valueList || group.valueList->empty())
            continue;
        const bool chosen = std::any_of(group.valueList->begin(), group.valueList->end(),
                                        [](const PracticeInfo& v) { return v.isCheck == true; });
        if (!chosen) {
            toast(punctuation::captioned(Messages::text("str_please_select"), group.wayName.value_or(QString())));
            return false;
        }
    }
    return true;
}

bool GoodsInfoService::doSubmit()
{
    // The default of -2 equals none of the codes tested below, so a line without an order status
    // is not refused on that ground.
    const qint64 orderStatus = _goodsBean.orderStatus.value_or(-2);
    const bool retail = industryMode == IndustryMode::retail;
    // The first matching reason wins. Status 3 refuses in retail alone, statuses 0 and 1 elsewhere
    // alone, and the search for the same goods in the cart comes last, once the goods is known to
    // have an id.
    const char* refusal = nullptr;
    if (!_goodsBean.id)
        refusal = "str_qxzspgg";
    else if (retail && orderStatus == 3)
        refusal = "str_yjzspbnbj";
    else if (!retail && orderStatus == 0)
        refusal = "str_desk_goods_order_not_edit";
    else if (!retail && orderStatus == 1)
        refusal = "str_yjzspbnbj";
    else if (retail ? checkMultiSpecExistInRetailBill() : checkMultiSpecExistInRestauranBill())
        refusal = "str_gggspycz";
    if (refusal) {
        toast(Messages::text(refusal));
        return false;
    }
    // With add-ons chosen, editGoodsPriceContainAssociatedGoods has already set the mark, so the
    // comparison is needed just for goods without them.
    if (!hasSelectedAssociatedGoods() && _goodsBean.sellPrice.value_or(0) != goodsPrice)
        _goodsBean.isPriceEdit = true;
    _goodsBean.number = goodsNumber;
    _goodsBean.remark = remark;
    // Without loaded records there is nothing to build add-on lines from, and the lines already in
    // the working copy stay.
    if (!associatedGoodsMap.empty())
        goodsinfolines::buildAssociatedLines(_goodsBean, associatedGoodsMap);
    if (!checkGoodsPracticeValid())
        return false;

    GoodsBean result;
    // For the same goods the edited fields are copied into the original line, so its other fields
    // come back as they were received. Another specification is another goods, and its working
    // copy is returned whole.
    if (_goodsBean.id == originalGoodsId) {
        _originalGoodsBean.isPriceEdit = _goodsBean.isPriceEdit;
        _originalGoodsBean.sellPrice = _goodsBean.sellPrice;
        _originalGoodsBean.number = _goodsBean.number;
        _originalGoodsBean.remark = _goodsBean.remark;
        _originalGoodsBean.wayList = _goodsBean.wayList;
        _originalGoodsBean.associatedList = _goodsBean.associatedList;
        _originalGoodsBean.chargings = _goodsBean.chargings;
        _originalGoodsBean.chargingRelationItems = _goodsBean.chargingRelationItems;
        result = _originalGoodsBean;
    } else {
        result = _goodsBean;
    }
    // Closing comes last, since the host may end the editor here; no member is touched after it.
    if (_host.close)
        _host.close(std::move(result));
    return true;
}

GoodsInfoBody* GoodsInfoService::buildGoodsInfoWidget(double designWidth, QWidget* parent)
{
    return new GoodsInfoBody(this, designWidth, parent);
}

void GoodsInfoService::onRefreshState() const
{
    if (_host.onRefreshState)
        _host.onRefreshState();
}

void GoodsInfoService::showLoading() const
{
    if (_host.showLoading)
        _host.showLoading();
}

void GoodsInfoService::hideLoading() const
{
    if (_host.hideLoading)
        _host.hideLoading();
}

void GoodsInfoService::toast(const QString& text) const
{
    // On the half-screen editor a toast stays over the editor's card, not across its edge.
    const auto* screen = context() ? context()->findChild<HalfSizeDividerScreen*>() : nullptr;
    if (screen && screen->isVisible())
        return ToastMan::showOver(text, screen->contentCard());
    ToastMan::show(text, context());
}

#include "moc_GoodsInfoService.cpp"
