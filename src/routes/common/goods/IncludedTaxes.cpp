#include "routes/common/goods/IncludedTaxes.h"

#include "utils/ArithmeticComputor.h"

double IncludedTaxes::ratesOf(const std::vector<TaxBean>& taxes)
{
    double sum = 0.0;
    for (const TaxBean& tax : taxes)
        if (isIncluded(tax))
            sum = ArithmeticComputor::add(sum, tax.rate.value_or(0.0));
    return sum;
}

double IncludedTaxes::containedIn(double amount, const TaxBean& tax, double includedRates)
{
    const double net = ArithmeticComputor::divide(ArithmeticComputor::multiply(amount, tax.rate.value_or(0.0)),
                                                  ArithmeticComputor::add(100.0, includedRates));
    return ArithmeticComputor::multiply(net, 1.0, 2);
}

bool IncludedTaxes::shownOnLine(const std::optional<std::vector<TaxBean>>& taxes)
{
    return taxes && !taxes->empty() && isIncluded(taxes->front()) && taxes->front().rateAmount.value_or(0.0) > 0.0;
}
