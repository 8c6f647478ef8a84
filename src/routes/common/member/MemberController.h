#pragma once
// The member logged in to the current sale at this terminal and the points deduction chosen
// for it. The main page makes one with its loading overlay and registers it with
// setCurrent(); carts, goods lists and settlement read it from there.
#include "models/member/MemberBalancePayAmount.h"
#include "models/member/MemberInfoBean.h"
#include "routes/base/CommonLoadingProxy.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

class QWidget;

class MemberController : public QObject {
    Q_OBJECT
public:
    // Codes longer than this are card numbers read by NFC.
    static constexpr int kMaxPhoneCodeLength = 17;

    explicit MemberController(CommonLoadingProxy loadingProxy, QObject* parent = nullptr);
    ~MemberController() override;

    // The registered controller (none while no main page is up).
    static MemberController* current();
    static void setCurrent(MemberController* controller);

    // Looks the member up by phone, card or member code and logs them in when their status
    // is normal. Returns at once; success runs after a login.
    void login(const QString& code, std::optional<bool> isNfcCardNo = std::nullopt, bool showProgress = false,
               std::function<void()> success = {});
    // Logs in again the member of that id, kept without their phone whole (a parked cart): by the
    // phone this run last logged them in with, else read again by the masked phone (see
    // memberrequests::findAgain). Returns at once.
    void loginAgain(qint64 memberId, const QString& maskedPhone, bool showProgress = false);
    // Reads the member logged in again (the back office changed their balance or points) and
    // shows what it holds; nothing changes when the read fails or another member logged in.
    QCoro::Task<> readAgain();
    // No member, no points deduction; listeners are told even when nobody was logged in.
    void logout();
    // New data for the member; the login state stays as it is.
    void updateMemberInfo(const MemberInfoBean& member);

    const std::optional<MemberInfoBean>& memberInfo() const { return _memberInfo; }
    bool isMemberLogin() const { return _isMemberLogin; }
    // The id of the member logged in; none without one.
    std::optional<qint64> loggedInId() const;

    std::optional<qint64> pointDeduction() const { return _pointDeduction; }
    double pointDeductionAmount() const { return _pointDeductionAmount; }
    // The points the member spends on this sale and the money they take off.
    void setPointDeduction(std::optional<qint64> points, double amount);

    // The member and points of one sale.
    struct SaleMember {
        std::optional<MemberInfoBean> member;
        std::optional<qint64> points;
        double amount = 0.0;
    };
    // Shows the member and points of another sale in place of those shown, which it returns;
    // listeners are told as for a login or a logout. No sale's member changes by it, so a cart
    // keeps its prices through it (isSwitchingSale() holds meanwhile).
    SaleMember exchangeSale(SaleMember next);
    bool isSwitchingSale() const { return _switchingSale; }

    // Balance plus gift balance of the member; 0 without one.
    double getAvailableBalance() const;
    // The recharged balance pays first, the gift balance the rest it can.
    MemberBalancePayAmount computeMemberBalanceUseAmount(double amount) const;
    static QString formatStatus(std::optional<qint64> status);

    void showLoading() const { _loadingProxy.showLoading(); }
    void hideLoading() const { _loadingProxy.hideLoading(); }
    const CommonLoadingProxy& loadingProxy() const { return _loadingProxy; }

signals:
    // After a login, a logout and new member data.
    void changed();
    void isMemberLoginChanged(bool value);
    void pointDeductionAmountChanged(double value);

private:
    QCoro::Task<> finishLogin(QCoro::Task<RequestOutcome> request, bool showProgress, std::function<void()> success);
    QCoro::Task<> finishLoginAgain(qint64 memberId, QString maskedPhone, bool showProgress);
    // Logs member in when their status is normal (else says why), then success.
    void takeMember(MemberInfoBean member, const std::function<void()>& success);
    void setMemberLogin(bool value);
    void setPointDeductionAmount(double value);
    QWidget* toastContext() const;

    std::optional<MemberInfoBean> _memberInfo;
    bool _isMemberLogin = false;
    CommonLoadingProxy _loadingProxy;
    std::optional<qint64> _pointDeduction;
    double _pointDeductionAmount = 0.0;
    bool _switchingSale = false;
};
