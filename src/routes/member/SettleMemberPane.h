#pragma once
// The right column of the settlement page: the member login face while no member is
// logged in, the member card while one is; it swaps faces whenever the member controller's
// login state changes, so every login shows a new card with new requests. A refund shows only
// the member of the order refunded, never the customer logged in.
#include "routes/member/SettleMemberPaneHost.h"

#include <QWidget>

class TextFieldController;

class SettleMemberPane : public QWidget {
    Q_OBJECT
public:
    // A host without a login field gets the pane's own scanner key field.
    explicit SettleMemberPane(SettleMemberPaneHost host, QWidget* parent = nullptr);

    QWidget* face() const { return _face; }
    // Shows the face for the member now: the logged-in member's card (not on a refund), the
    // card of the member being refunded, or the login.
    void rebuild();

private:
    SettleMemberPaneHost _host;
    TextFieldController* _ownField = nullptr;
    QWidget* _face = nullptr;
};
