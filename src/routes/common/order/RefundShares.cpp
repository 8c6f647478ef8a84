/*
 * Splits money without drift: doubles become exact GMP fractions, the splitting is done in whole
 * cents, and only results go back to double. spread() sets the share of each line, and partOf()
 * later takes such a share and gives back the difference between two running totals, so rounding
 * never builds up over several returns.
 */
#include "routes/common/order/RefundShares.h"

#include "utils/ExactDecimal.h"

#include <algorithm>
#include <numeric>

namespace {

mpq_class exactOf(double v)
{
    return ExactDecimal::fromDouble(v);
}

double centsToMoney(const mpz_class& cents)
{
    // A fraction built from two integers is not reduced, and GMP expects reduced ones: 50/100 has
    // to become 1/2 first.
    mpq_class money(cents, mpz_class(100));
    money.canonicalize();
    return ExactDecimal::toDouble(money);
}

// Whole cents of a value, toward zero.
mpz_class centsDown(const mpq_class& v)
{
    mpq_class c = v * 100;
    mpz_class q;
    mpz_tdiv_q(q.get_mpz_t(), c.get_num_mpz_t(), c.get_den_mpz_t());
    return q;
}

// What the first `returned` of `sold` give back of share, in cents.
mpz_class reachedCents(const mpq_class& share, const mpq_class& sold, const mpq_class& returned)
{
    // A line with no sold quantity has no ratio to divide by, so any return on it reaches the
    // whole share.
    if (returned <= 0 || sold <= 0)
        return returned > 0 ? centsDown(share) : mpz_class(0);
    if (returned >= sold)
        return centsDown(share);
    return centsDown(share * returned / sold);
}

} // namespace

std::vector<double> RefundShares::spread(double total, const std::vector<double>& weights)
{
    std::vector<double> out(weights.size(), 0.0);
    if (weights.empty())
        return out;
    std::vector<mpq_class> w;
    w.reserve(weights.size());
    mpq_class sum = 0;
    for (double v : weights) {
        w.push_back(v > 0 ? exactOf(v) : mpq_class(0));
        sum += w.back();
    }
    if (sum == 0) {
        std::fill(w.begin(), w.end(), mpq_class(1));
        sum = mpq_class(static_cast<long>(w.size()));
    }
    const mpq_class exactTotal = exactOf(total);
    // The sign is set aside so that a negative total is split exactly like a positive one.
    const int sign = exactTotal < 0 ? -1 : 1;
    const mpz_class cents = centsDown(abs(exactTotal));
    std::vector<mpz_class> parts(w.size());
    std::vector<mpq_class> fractions(w.size());
    mpz_class given = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        // For a total of 10 over weights 1, 1, 1 each line is due 333 1/3 cents and gets 333; the
        // one cent left goes to the first line, giving 3.34, 3.33, 3.33.
        const mpq_class exact = mpq_class(cents) * w[i] / sum;
        mpz_tdiv_q(parts[i].get_mpz_t(), exact.get_num_mpz_t(), exact.get_den_mpz_t());
        fractions[i] = exact - mpq_class(parts[i]);
        given += parts[i];
    }
    // The cents the floors left, to the largest fractions first (the earlier line on a tie).
    std::vector<size_t> order(w.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return fractions[a] > fractions[b]; });
    // The fractions are each below one, so fewer cents are left than there are lines and no line
    // gets two.
    for (size_t k = 0; given < cents; ++k, ++given)
        parts[order[k % order.size()]] += 1;
    for (size_t i = 0; i < w.size(); ++i)
        out[i] = centsToMoney(parts[i] * sign);
    return out;
}

double RefundShares::partOf(double share, double sold, double before, double now)
{
    // The common cases without exact arithmetic: nothing returned now, nothing to give, or the
    // whole line at once.
    if (now <= 0 || share == 0)
        return 0.0;
    if (before <= 0 && now >= sold)
        return share;
    const mpq_class s = exactOf(share);
    const int sign = s < 0 ? -1 : 1;
    const mpq_class n = exactOf(sold);
    const mpq_class b = exactOf(before);
    // A share of 10.00 on 3 sold, returned one by one, reaches 333, 666 and 1000 cents, so the
    // returns give 3.33, 3.33 and 3.34.
    const mpz_class part = reachedCents(abs(s), n, b + exactOf(now)) - reachedCents(abs(s), n, b);
    return centsToMoney(part * sign);
}

double RefundShares::unitOf(double amount, double count)
{
    // Written as a negation so that a count that is not a number also gives 0.
    if (!(count > 0))
        return 0.0;
    return ExactDecimal::toDouble(ExactDecimal::roundHalfAwayFromZero(exactOf(amount) / exactOf(count), 4));
}
