#pragma once
// Sign-bill: the amount, the signer box with its drop-down list of the shop's sign-bill
// customers, and the confirmation, which saves the order on the chosen signer's account. In
// a refund the box is hidden and the same button refunds. The chosen signer stays with the
// settlement, so it is shown again when the page comes back.
#include "models/AccountModel.h"
#include "routes/cashier/settlement/payment/PayChannelPage.h"

#include <QCoroTask>

#include <vector>

class AssetIconWidget;
class CommonTextLabel;
class QVBoxLayout;

class SignBillPaymentPage : public PayChannelPage {
    Q_OBJECT
public:
    explicit SignBillPaymentPage(QWidget* parent = nullptr);

    const std::vector<SignBillPersonBean>& signBillPersons() const { return _signBillPersons; }
    bool isPersonListOpen() const { return _isPersonListOpen; }
    void setPersonListOpen(bool open);
    // Makes the row's person the settlement's signer and closes the list.
    void choosePerson(int index);
    // The button: the sign-bill payment, or the refund in a refund settlement.
    void onConfirm();

    QCoro::Task<> doQuery();
    QCoro::Task<> createOrder();
    QCoro::Task<> createRefundOrder();

protected:
    void initState() override;
    void onBuildFinish() override;
    void build() override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void buildList();
    void placeList();
    QCoro::Task<> runGuarded(QCoro::Task<> task);

    std::vector<SignBillPersonBean> _signBillPersons;
    bool _isPersonListOpen = false;
    bool _busy = false;
    CommonTextLabel* _amount = nullptr;
    QWidget* _personBox = nullptr;
    CommonTextLabel* _personName = nullptr;
    AssetIconWidget* _arrow = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _rows = nullptr;
};
