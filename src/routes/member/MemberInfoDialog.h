#pragma once
// One member of the shop, looked up by phone: picture, name, masked phone, card, usable
// stored value, points, the fixed and configured facts, the totals, and the member actions
// (edit, recharge, points deduction, log in or out). Closes with no result.
#include "models/member/MemberInfoAttrBean.h"
#include "models/member/MemberInfoAttrShowInfoBean.h"
#include "models/member/MemberInfoBean.h"
#include "models/member/MemberInfoStatisticsInfoBean.h"
#include "routes/member/MemberCenterDialog.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

class MemberInfoDialog : public MemberCenterDialog {
    Q_OBJECT
public:
    explicit MemberInfoDialog(QString phone, std::optional<bool> showBackButton = std::nullopt,
                              QWidget* parent = nullptr);
    ~MemberInfoDialog() override;

    // Opens the detail and completes when it closes.
    static QCoro::Task<> show(QWidget* context, QString phone, std::optional<bool> showBackButton = std::nullopt);

    // Looks the member up again and refreshes everything.
    void doQuery();

protected:
    QWidget* buildChildWidget() override;
    void initState() override;
    void onBuildFinish() override;

private:
    static QCoro::Task<> runQuery(QPointer<MemberInfoDialog> self);
    static QCoro::Task<bool> queryMemberInfo(QPointer<MemberInfoDialog> self);
    static QCoro::Task<> queryMemberInfoAttrConfigure(QPointer<MemberInfoDialog> self);
    static QCoro::Task<> queryMemberTotalConsumeAmountAndCount(QPointer<MemberInfoDialog> self, qint64 memberId);
    static QCoro::Task<> queryMemberTotalRechargeAmountAndPoint(QPointer<MemberInfoDialog> self, qint64 memberId);
    void createShowAttrDatas();
    void redraw();
    void redrawRows();

    QWidget* buildHeader(QWidget* parent);
    QWidget* buildFigures(QWidget* parent);
    QWidget* buildTotals(QWidget* parent);
    QWidget* buildBottomButtons(QWidget* parent);
    QWidget* buildRow(const MemberInfoAttrShowInfoBean& row, QWidget* parent);

    void logoutMember();
    void loginMember();
    void openEdit();
    void openRecharge();
    void openPointDeduction();

    QString _phone;
    std::optional<bool> _showBackButton;
    std::optional<MemberInfoBean> _memberInfoBean;
    std::vector<MemberInfoAttrBean> _attrBeans;
    std::vector<MemberInfoAttrShowInfoBean> _showAttrBeans;
    MemberInfoStatisticsInfoBean _statistics;

    QLabel* _name = nullptr;
    QLabel* _phoneText = nullptr;
    QLabel* _card = nullptr;
    QLabel* _gender = nullptr;
    QWidget* _avatar = nullptr;
    QLabel* _balance = nullptr;
    QLabel* _points = nullptr;
    QVBoxLayout* _rows = nullptr;
    QLabel* _totalAmount = nullptr;
    QLabel* _totalCount = nullptr;
    QLabel* _totalIntegral = nullptr;
    QLabel* _totalRecharge = nullptr;
    QLabel* _rechargeCount = nullptr;
    QPushButton* _edit = nullptr;
    QPushButton* _pointDeduction = nullptr;
    QPushButton* _logout = nullptr;
    QPushButton* _login = nullptr;
};
