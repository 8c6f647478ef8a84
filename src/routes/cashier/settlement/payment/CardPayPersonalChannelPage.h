#pragma once
// The card page after the order is saved: the amount to take on the shop's terminal and the
// confirmation that the money arrived, which marks the order paid on the server and leaves
// with true. A failed confirmation is toasted and can be repeated.
#include "models/order/SettleOrderInfoBean.h"
#include "routes/cashier/settlement/payment/PayChannelPage.h"

#include <QCoroTask>

class CardPayPersonalChannelPage : public PayChannelPage {
    Q_OBJECT
public:
    explicit CardPayPersonalChannelPage(SettleOrderInfoBean orderInfo, QWidget* parent = nullptr);

    const SettleOrderInfoBean& orderInfo() const { return _orderInfo; }
    void confirm();

protected:
    void build() override;

private:
    QCoro::Task<> confirmReceipt();

    SettleOrderInfoBean _orderInfo;
    bool _confirming = false;
};
