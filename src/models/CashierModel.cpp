/*
 * Turns the practice groups of a goods line into compact JSON text and back, and works out a shop
 * tax on an amount. Writing goes through checkedValue(), which picks the one value kept per group,
 * so the text holds less than the groups it came from.
 */
#include "models/CashierModel.h"

#include "models/RecordKitCode.h"
#include "models/RecordListText.h"
#include "utils/ArithmeticComputor.h"

// The pointer leads into valueList and dangles once that list is changed or destroyed. An isCheck
// of null counts as not chosen, like false.
const PracticeInfo* PracticeBean::checkedValue() const
{
    if (!valueList)
        return nullptr;
    for (const auto& value : *valueList)
        if (value.isCheck == true)
            return &value;
    return nullptr;
}

std::optional<QString> practicesToText(const std::optional<std::vector<PracticeBean>>& groups)
{
    if (!groups)
        return std::nullopt;
    Json list = Json::array();
    for (const auto& group : *groups) {
        if (!group.valueList || group.valueList->empty())
            continue;
        // The copy leaves the caller's group whole, and checkedValue() below still searches the
        // original's full list after the copy's is emptied.
        PracticeBean chosen = group;
        chosen.valueList = std::vector<PracticeInfo>{};
        if (const PracticeInfo* value = group.checkedValue())
            chosen.valueList->push_back(*value);
        list.push_back(toJson(chosen));
    }
    // Groups without values were skipped, so this also covers input made up of such groups only.
    if (list.empty())
        return std::nullopt;
    return rk::dumpQ(list);
}

std::optional<std::vector<PracticeBean>> practicesFromText(const QString& text, ReadError* err)
{
    return listFromText<PracticeBean>(text, err);
}

double TaxesConfigInfoBean::taxOn(double amount) const
{
    if (!rate)
        return 0.0;
    // An amount of 50 at rate 8 gives 400, then a tax of 4.
    return ArithmeticComputor::divide(ArithmeticComputor::multiply(amount, *rate), 100.0);
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(TaxBean);
RECORD_KIT_CODE(PracticeInfo);
RECORD_KIT_CODE(PracticeBean);
RECORD_KIT_CODE(AssociatedGoodsBean);
RECORD_KIT_CODE(AssociatedBean);
RECORD_KIT_CODE(Spec);
RECORD_KIT_CODE(SpecGroup);
RECORD_KIT_CODE(MediaResource);
RECORD_KIT_CODE(CombinedCommodityDetailModel);
RECORD_KIT_CODE(QueryShopGoodsInventoryBean);
RECORD_KIT_CODE(HangOrderGoodsInfo);
RECORD_KIT_CODE(HangOrderInfo);
RECORD_KIT_CODE(QueryCallNumberOrdersParam);
RECORD_KIT_CODE(TaxesConfigInfoBean);
RECORD_KIT_CODE(CardPayBankModel);
