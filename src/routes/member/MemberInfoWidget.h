#pragma once
// The settlement's member pane while a member is logged in: the member card with balance,
// points and logout, and a scrolling list of the member's facts and totals. It takes the
// member from the member controller when it is made and asks the server for the form and
// the totals at once, without a loading overlay.
#include "models/member/MemberInfoAttrBean.h"
#include "models/member/MemberInfoAttrShowInfoBean.h"
#include "models/member/MemberInfoBean.h"
#include "models/member/MemberInfoStatisticsInfoBean.h"
#include "routes/member/SettleMemberPaneHost.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

class MemberInfoWidget : public QWidget {
    Q_OBJECT
public:
    explicit MemberInfoWidget(SettleMemberPaneHost host, QWidget* parent = nullptr);

    void logout();

private:
    // The points deduction dialog, then the settlement's field takes the keys again.
    QCoro::Task<> deductPoints();
    static QCoro::Task<> queryAll(QPointer<MemberInfoWidget> self, qint64 memberId);
    static QCoro::Task<> queryForm(QPointer<MemberInfoWidget> self);
    static QCoro::Task<> queryConsume(QPointer<MemberInfoWidget> self, qint64 memberId);
    static QCoro::Task<> queryRecharge(QPointer<MemberInfoWidget> self, qint64 memberId);
    QWidget* buildHeader();
    QWidget* buildFigures();
    void rebuildRows();

    SettleMemberPaneHost _host;
    MemberInfoBean _member;
    // False for the card of a refunded order's member.
    bool _loggedIn = true;
    std::vector<MemberInfoAttrBean> _attrBeans;
    std::vector<MemberInfoAttrShowInfoBean> _showAttrBeans;
    MemberInfoStatisticsInfoBean _statistics;
    QVBoxLayout* _rows = nullptr;
};
