#pragma once
// The right column of the settlement page: the member login face while no member is
// logged in, the member card while one is; it swaps faces whenever the member controller's
// login state changes, so every login shows a new card with new requests.
#include "routes/member/SettleMemberPaneHost.h"

#include <QPointer>
#include <QWidget>

class TextFieldController;

class SettleMemberPane : public QWidget {
    Q_OBJECT
public:
    // field: the member login field's controller (the settlement page's); none: the pane's own.
    SettleMemberPane(SettleMemberPaneHost host, TextFieldController* field = nullptr, QWidget* parent = nullptr);

    QWidget* face() const { return _face; }

private:
    void rebuild();

    SettleMemberPaneHost _host;
    QPointer<TextFieldController> _field;
    QWidget* _face = nullptr;
};
