#pragma once
// Business switches: the mall and scan-to-order reminder (kept on the server for this
// terminal), the self-service cashier and the goods pictures (local preferences). The
// reminder switch does nothing until the server has listed this terminal's settings, so
// the other two kinds are never sent back as off unseen; a failed change puts it back.
#include "routes/base/BaseNoTitlePage.h"
#include "routes/common/takeout/ReceiveOrderRequests.h"

class BusinessControlPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit BusinessControlPage(QWidget* parent = nullptr);

    bool noticeOn() const { return _types[0]; }
    bool settingsKnown() const { return _known; }
    void onNoticeSwitch(bool on);
    void onSelfCashierSwitch(bool on);
    void onImageSwitch(bool on);

protected:
    QWidget* buildContentWidget() override;
    void onBuildFinish() override;
    void onRefreshState() override;

private:
    QWidget* buildBody();
    void query();

    // Types 0, 1 and 2 as the server last listed them (0 as switched here).
    receiveorder::Types _types{false, false, false};
    bool _known = false;
    bool _saving = false;
    QWidget* _host = nullptr;
};
