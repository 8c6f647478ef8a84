#pragma once
// A centred dialog of the member area. The sale closes every open member dialog at once
// (a member logged in, the sale settled) by posting CloseMemberDialogEvent; this base listens
// for it from initState until dispose.
#include "eventbus/EventManager.h"
#include "routes/base/dialog/BaseCenterDialog.h"

class MemberCenterDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    using BaseCenterDialog::BaseCenterDialog;

protected:
    void initState() override;
    void dispose() override;

private:
    EventSubscription _closeSubscription;
};
