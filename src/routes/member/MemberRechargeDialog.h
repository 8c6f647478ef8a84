#pragma once
// Takes what a member pays into their stored value and the gift the shop adds, and hands
// both to the settlement page as a member-recharge order of one pseudo goods line. Closes
// with "recharge_success" once a recharge was paid there; a settlement left without paying
// leaves it open with its amounts.
#include "eventbus/EventManager.h"
#include "models/GoodsModel.h"
#include "models/SettleInfoParam.h"
#include "routes/member/MemberCenterDialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class NumberKeyBoardController;
class NumberKeyBoardWidget;
class RawKeyboardTextFieldController;

class MemberRechargeDialog : public MemberCenterDialog {
    Q_OBJECT
public:
    MemberRechargeDialog(std::optional<qint64> memberId, QString memberPhone, QWidget* parent = nullptr);
    ~MemberRechargeDialog() override;

    // Opens the dialog and gives its result when it closes.
    static QCoro::Task<QVariant> show(QWidget* context, std::optional<qint64> memberId, QString memberPhone);

    // Opens the settlement page with the order and completes when it has closed.
    using SettlementOpener = std::function<QCoro::Task<>(QWidget* context, SettleInfoParam order)>;
    static void setSettlementOpener(SettlementOpener opener);

    // The pseudo goods line carrying a recharge of that amount for that phone.
    static GoodsBean makeRechargeGoods(double rechargeAmount, const QString& phone);
    // The order the settlement page gets for a recharge and a gift.
    static SettleInfoParam makeRechargeOrder(std::optional<qint64> memberId, const QString& phone,
                                             double rechargeAmount, double giveAmount);

    void onRechargeSettle();

protected:
    QWidget* buildChildWidget() override;
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    // A tap outside the card closes it, but asks first as back does.
    void mousePressEvent(QMouseEvent* event) override;

private:
    static QCoro::Task<> settle(QPointer<MemberRechargeDialog> self, SettleInfoParam order);
    // Back (this dialog) or the close cross (every member dialog): asks first while this
    // visit's recharge got no answer and may be booked.
    QCoro::Task<> leave(bool allMemberDialogs);
    RawKeyboardTextFieldController* focused() const;
    void syncKeyboard();
    QWidget* buildAmountBox(const char* labelKey, RawKeyboardTextFieldController* field, const QString& name,
                            QWidget* parent);

    std::optional<qint64> _memberId;
    QString _memberPhone;
    RawKeyboardTextFieldController* _recharge;
    RawKeyboardTextFieldController* _give;
    NumberKeyBoardController* _keyboardController;
    NumberKeyBoardWidget* _keyboard = nullptr;
    int _refreshCounter = 0;
    bool _paid = false;
    bool _settling = false;
    // This visit of the dialog: the sale its recharge posts are for.
    QString _visit;
    EventSubscription _paidSubscription;
};
