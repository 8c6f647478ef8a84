#include "models/CashierModel.h"

#include "utils/ArithmeticComputor.h"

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
        PracticeBean chosen = group;
        chosen.valueList = std::vector<PracticeInfo>{};
        if (const PracticeInfo* value = group.checkedValue())
            chosen.valueList->push_back(*value);
        list.push_back(toJson(chosen));
    }
    if (list.empty())
        return std::nullopt;
    return rk::dumpQ(list);
}

std::optional<std::vector<PracticeBean>> practicesFromText(const QString& text, ReadError* err)
{
    auto json = rk::parse(text);
    if (!json) {
        if (err) {
            err->key = "(text)";
            err->reason = "not JSON";
        }
        return std::nullopt;
    }
    return listFromJson<PracticeBean>(*json, err);
}

double TaxesConfigInfoBean::taxOn(double amount) const
{
    if (!rate)
        return 0.0;
    return ArithmeticComputor::divide(ArithmeticComputor::multiply(amount, *rate), 100.0);
}
