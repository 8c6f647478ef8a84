#pragma once
// The bank choice of a card payment: the amount (with the bank's commission when the shop
// charges one), the shop's banks three to a row and Submit, which leaves with the index of the
// chosen bank (none when no bank is chosen).
#include "models/CashierModel.h"
#include "routes/cashier/settlement/payment/PayChannelPage.h"

#include <vector>

class CardPayBankCell;
class CommonTextLabel;

class CardPayBanksPage : public PayChannelPage {
    Q_OBJECT
public:
    explicit CardPayBanksPage(std::vector<CardPayBankModel> banks, QWidget* parent = nullptr);

    // The first selected bank's index, or none.
    std::optional<int> findSelected() const;
    void cancelAllSelected();
    void onBankTap(int index);
    void submit();

    const std::vector<CardPayBankModel>& banks() const { return _banks; }
    double shownAmount() const { return _shownAmount; }
    double commissionAmount() const { return _commissionAmount; }

protected:
    void initState() override;
    void build() override;

private:
    void refresh();

    std::vector<CardPayBankModel> _banks;
    double _shownAmount = 0.0;
    double _commissionAmount = 0.0;
    CommonTextLabel* _amount = nullptr;
    std::vector<CardPayBankCell*> _cells;
};
