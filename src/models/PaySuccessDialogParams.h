/*
 * Groups of optional amounts, one group for each kind of finished payment or refund, handed to the
 * record kit through fields(). Each fields() passes its members to whatever visitor the kit
 * supplies, together with the key to use. The groups share no state, and nothing here computes an
 * amount or checks one against another.
 */
#pragma once
#include "models/RecordKit.h"

// Amounts of the payment success dialogs (written only, for the log).
struct CashPaySuccessDialogParam {
    std::optional<double> totalAmount;
    std::optional<double> discountAmount;
    std::optional<double> paidAmount;
    std::optional<double> collectionAmount;
    std::optional<double> changeAmount;

    // The order of these calls is the order of the written keys. An amount left unset still gets
    // its key, with null as the value.
    template <class V>
    void fields(V& v)
    {
        v("totalAmount", totalAmount);
        v("discountAmount", discountAmount);
        v("paidAmount", paidAmount);
        v("collectionAmount", collectionAmount);
        v("changeAmount", changeAmount);
    }
};

struct StoredValuePaySuccessDialogParam {
    std::optional<double> totalAmount;
    std::optional<double> discountAmount;
    std::optional<double> paidAmount;
    std::optional<double> balance; // available balance after paying

    template <class V>
    void fields(V& v)
    {
        v("totalAmount", totalAmount);
        v("discountAmount", discountAmount);
        v("paidAmount", paidAmount);
        v("balance", balance);
    }
};

struct MobilePaySuccessDialogParam {
    std::optional<double> totalAmount;
    std::optional<double> discountAmount;
    std::optional<double> paidAmount;
    std::optional<double> balance; // never set for a mobile payment

    template <class V>
    void fields(V& v)
    {
        v("totalAmount", totalAmount);
        v("discountAmount", discountAmount);
        v("paidAmount", paidAmount);
        // As the amount stays unset, this key comes out as null.
        v("balance", balance);
    }
};

struct SignBillPaySuccessDialogParam {
    std::optional<double> paidAmount;

    // A member added here without its own v call would be missing from the log.
    template <class V>
    void fields(V& v)
    {
        v("paidAmount", paidAmount);
    }
};

struct RefundSuccessDialogParam {
    std::optional<double> totalAmount;
    std::optional<double> discountAmount;
    std::optional<double> paidAmount;

    template <class V>
    void fields(V& v)
    {
        v("totalAmount", totalAmount);
        v("discountAmount", discountAmount);
        v("paidAmount", paidAmount);
    }
};
