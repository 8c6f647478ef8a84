#pragma once
// A page of the settlement's payment pane (card, sign-bill): it leaves the pane as soon as the
// pay mode changes, and while it is up member login and logout may be refused.
#include "routes/base/BaseWidget.h"

#include <QPointer>
#include <QVariant>

class SettlementController;

class PayChannelPage : public BaseWidget {
    Q_OBJECT
public:
    // blocksMemberOperation: member login and logout are refused while the page is up.
    explicit PayChannelPage(bool blocksMemberOperation, QWidget* parent = nullptr);

protected:
    void initState() override;
    void dispose() override;
    // Leaves the pane with the result (none: an invalid value).
    void leave(const QVariant& result = {});

    QPointer<SettlementController> settlementController;

private:
    bool _blocksMemberOperation;
    bool _left = false;
};
