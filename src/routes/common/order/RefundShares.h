#pragma once
// What each line of a paid order took of the paid amount, and what returning part of a line
// gives back. The amount is spread over the lines by their worth in whole cents, the cents
// left over going one by one to the largest fractions, so the shares add up to it exactly. A
// line returned in parts gives back at each return the cents its returned quantity reached
// since the last return: the parts of a line add up to its share and never pass it.
#include <vector>

class RefundShares {
public:
    // total over the weights (a negative weight counts as 0; all 0: equal weights).
    static std::vector<double> spread(double total, const std::vector<double>& weights);
    // What returning `now` more of a line sold `sold`, `before` returned already, gives back
    // of the line's share; the return that reaches the sold quantity takes the rest.
    static double partOf(double share, double sold, double before, double now);
    // The unit price of an amount given back for a quantity, to 4 decimals (half away from
    // zero); 0 without a quantity.
    static double unitOf(double amount, double count);
};
