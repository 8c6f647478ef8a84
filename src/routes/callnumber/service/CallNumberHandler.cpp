/*
 * Holds the rules that read an order's state from its goods lines, by comparing the ordered,
 * prepared and taken counts of each. The yes or no checks and the tab filter build on these
 * counts, and for some of them the configured calling type decides whether the counts matter. The
 * two group lists share ruleSplitLines, which writes the order id into the lines and returns
 * pointers to them, so the groups depend on the order staying alive.
 */
#include "routes/callnumber/service/CallNumberHandler.h"

#include "languagepack/Messages.h"
#include "routes/common/CashierConfigurationService.h"

namespace {

double ruleOrdered(const CallNumberOrderGoodsInfoBean& line)
{
    // A missing quantity counts as 0 here and in the two helpers below.
    return line.count.value_or(0.0);
}

double rulePrepared(const CallNumberOrderGoodsInfoBean& line)
{
    return line.haveCount.value_or(0.0);
}

double ruleTaken(const CallNumberOrderGoodsInfoBean& line)
{
    return line.takeCount.value_or(0.0);
}

bool ruleHasGoods(const CallNumberOrderInfoBean& order)
{
    return order.detailList && !order.detailList->empty();
}

bool ruleNonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// Splits the order's counted lines by one quantity against the ordered one.
std::vector<OrderGoodsCallGroup> ruleSplitLines(CallNumberOrderInfoBean& order,
                                                double (*done)(const CallNumberOrderGoodsInfoBean&), bool byTake)
{
    if (!ruleHasGoods(order))
        return {};
    // byTake chooses which status field is marked, 1 for the open group and 2 for the started one;
    // the other field keeps its default.
    OrderGoodsCallGroup open;
    OrderGoodsCallGroup started;
    open.orderId = started.orderId = order.id;
    (byTake ? open.takeMealStatus : open.prepareStatus) = 1;
    (byTake ? started.takeMealStatus : started.prepareStatus) = 2;
    // Taken by reference because the groups store the addresses of these lines. Freeing the order
    // or adding to its detailList afterwards can leave those pointers dangling.
    for (CallNumberOrderGoodsInfoBean& line : *order.detailList) {
        if (!CallNumberHandler::countsForRules(line))
            continue;
        line.orderId = order.id;
        // The two tests are independent, so a partly done line goes into both groups. With 3
        // ordered, 1 done gives both, 0 done gives open alone and 3 done gives started alone.
        if (done(line) < ruleOrdered(line))
            open.detailList.push_back(&line);
        if (done(line) > 0)
            started.detailList.push_back(&line);
    }
    std::vector<OrderGoodsCallGroup> groups;
    // An empty group is left out, and the open one comes first when both exist.
    if (!open.detailList.empty())
        groups.push_back(std::move(open));
    if (!started.detailList.empty())
        groups.push_back(std::move(started));
    return groups;
}

} // namespace

OrderGoodsCallInfoBean OrderGoodsCallGroup::toBean() const
{
    OrderGoodsCallInfoBean bean;
    bean.orderId = orderId;
    bean.takeMealStatus = takeMealStatus;
    bean.prepareStatus = prepareStatus;
    // Creates the list even when there are no lines, and must come before the push_back calls,
    // which need a value in the optional. The lines are copied, so the bean does not depend on the
    // order.
    bean.detailList.emplace();
    for (const CallNumberOrderGoodsInfoBean* line : detailList)
        bean.detailList->push_back(*line);
    return bean;
}

qint64 CallNumberHandler::callingType()
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    // Without a cached configuration the type is 1, under which the checks below look at the
    // counts.
    return config ? config->callingType : 1;
}

bool CallNumberHandler::countsForRules(const CallNumberOrderGoodsInfoBean& line)
{
    // Lines with either mark stay out of the group lists and cannot hold back the take and
    // completion checks.
    return line.updateType != 2 && line.updateType != 3;
}

std::optional<QString> CallNumberHandler::getOrderTakeMealCode(const CallNumberOrderInfoBean& order)
{
    // An empty text counts as missing: with an empty mealCode and a deskName of A5, the result is
    // A5.
    if (ruleNonEmpty(order.mealCode))
        return order.mealCode;
    if (ruleNonEmpty(order.deskName))
        return order.deskName;
    if (ruleNonEmpty(order.number))
        return order.number;
    return std::nullopt;
}

std::optional<QString> CallNumberHandler::getOrderTakeMealType(const CallNumberOrderInfoBean& order)
{
    const char* key = nullptr;
    // sendType is tested before dinnerType, so an order with both at 0 is named as takeout. A
    // combination that matches no branch leaves the key null and gives no kind.
    if (order.orderSource == 6) {
        if (order.sendType == 0)
            key = "str_call_number_order_type_take_out";
        else if (order.sendType == 1)
            key = "str_call_number_order_type_self_pickup";
        else if (order.dinnerType == 0)
            key = "str_call_number_order_type_dinner_in";
    } else if (order.orderSource == 5) {
        key = "str_call_number_order_type_scan_code";
    } else if (order.orderSource == 3) {
        key = ruleNonEmpty(order.deskName) ? "str_call_number_order_type_table_order"
                                           : "str_call_number_order_type_take_order";
    } else if (!order.orderSource && order.tableId) {
        key = "str_call_number_order_type_table_order";
    }
    if (!key)
        return std::nullopt;
    return Messages::text(QString::fromLatin1(key));
}

bool CallNumberHandler::checkOrderCanCallNumber(const CallNumberOrderInfoBean& order)
{
    if (!ruleHasGoods(order))
        return false;
    // With calling type 2 having goods is enough; the counts are not looked at.
    if (callingType() == 2)
        return true;
    // One line with portions prepared but not yet taken is enough: 2 prepared and 1 taken passes,
    // 2 and 2 does not.
    for (const CallNumberOrderGoodsInfoBean& line : *order.detailList)
        if (rulePrepared(line) > 0 && ruleTaken(line) < rulePrepared(line))
            return true;
    return false;
}

bool CallNumberHandler::checkOrderCanTake(const CallNumberOrderInfoBean& order)
{
    if (!ruleHasGoods(order))
        return false;
    if (callingType() == 2)
        return true;
    // One counted line short of its ordered quantity refuses the whole order. More prepared than
    // ordered still passes.
    for (const CallNumberOrderGoodsInfoBean& line : *order.detailList)
        if (countsForRules(line) && rulePrepared(line) < ruleOrdered(line))
            return false;
    return true;
}

bool CallNumberHandler::checkOrderTakeMealComplete(const CallNumberOrderInfoBean& order)
{
    if (!ruleHasGoods(order))
        return false;
    for (const CallNumberOrderGoodsInfoBean& line : *order.detailList) {
        if (!countsForRules(line))
            continue;
        // Both counts must equal the ordered one exactly: 2 ordered, 2 prepared and 1 taken is not
        // complete.
        if (rulePrepared(line) != ruleOrdered(line) || ruleTaken(line) != ruleOrdered(line))
            return false;
    }
    return true;
}

bool CallNumberHandler::checkOrderMatchFilterConditions(int selector, const CallNumberOrderInfoBean& order,
                                                        int orderTab, int statusTab)
{
    // Selector 1 tests for completion and 2 for being ready to take; another value leaves the test
    // false, so the order can match status tab 1 alone.
    bool test = false;
    if (selector == 1)
        test = checkOrderTakeMealComplete(order);
    else if (selector == 2)
        test = checkOrderCanTake(order);
    bool kind = false;
    switch (orderTab) {
    // Tabs 0 and 7 accept an order of any kind, leaving the status to decide.
    case 0:
    case 7: kind = true; break;
    case 1: kind = order.orderSource == 6 && order.sendType == 0; break;
    case 2: kind = order.orderSource == 6 && order.sendType == 1; break;
    case 3: kind = order.orderSource == 6 && order.dinnerType == 0; break;
    case 4: kind = order.orderSource == 5; break;
    case 5: kind = order.orderSource == 3 && !order.tableId; break;
    case 6: kind = order.orderSource == 3 && order.tableId.has_value(); break;
    default: kind = false; break;
    }
    if (!kind)
        return false;
    // Status tab 2 wants orders that pass the test and 1 those that fail it; another status tab
    // matches nothing.
    return (test && statusTab == 2) || (!test && statusTab == 1);
}

std::vector<OrderGoodsCallGroup> CallNumberHandler::getOrderGoodsCallInfoList(CallNumberOrderInfoBean* order)
{
    if (!order)
        return {};
    return ruleSplitLines(*order, &ruleTaken, true);
}

std::vector<OrderGoodsCallGroup> CallNumberHandler::getOrderGoodsPrepareList(CallNumberOrderInfoBean& order)
{
    // Splits by the prepared count and marks prepareStatus, where the list above splits by the
    // taken count and marks takeMealStatus.
    return ruleSplitLines(order, &rulePrepared, false);
}
