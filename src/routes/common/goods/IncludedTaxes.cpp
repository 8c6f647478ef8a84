/*
 * Splits taxes already held in a price from those charged on top, and works out and labels the
 * included ones. The sum from ratesOf is the includedRates that containedIn needs, so it must be
 * taken over the same tax list first.
 */
#include "routes/common/goods/IncludedTaxes.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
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
    // With included rates 10 and 5, an amount of 115 holds 115 * 10 / 115 = 10 of the first tax.
    const double net = ArithmeticComputor::divide(ArithmeticComputor::multiply(amount, tax.rate.value_or(0.0)),
                                                  ArithmeticComputor::add(100.0, includedRates));
    return ArithmeticComputor::multiply(net, 1.0, 2);
}

bool IncludedTaxes::shownOnLine(const std::optional<std::vector<TaxBean>>& taxes)
{
    return taxes && !taxes->empty() && isIncluded(taxes->front()) && taxes->front().rateAmount.value_or(0.0) > 0.0;
}

QString IncludedTaxes::labelOf(const TaxBean& tax)
{
    const QString name = tax.name.value_or(QString());
    if (!isIncluded(tax))
        return name;
    return name + punctuation::bracketed(Messages::text(QStringLiteral("str_tax_included")));
}
