#pragma once
// How a stored-value payment splits between the member's recharged and gift balances.
struct MemberBalancePayAmount {
    double rechargeBalancePayAmount = 0.0;
    double giveBalancePayAmount = 0.0;
};
