#pragma once
// The settlement's member pane while no member is logged in: a number field and a login
// button. Enter in the field sends the code as a card number; the button lets the member
// controller decide by length.
#include "routes/member/SettleMemberPaneHost.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class TextFieldController;

class MemberLoginWidget : public QWidget {
    Q_OBJECT
public:
    // The field's controller belongs to the settlement page and outlives this widget.
    MemberLoginWidget(TextFieldController* field, SettleMemberPaneHost host, QWidget* parent = nullptr);

    void login(std::optional<bool> isNfcCardNo = std::nullopt);

private:
    QPointer<TextFieldController> _field;
    SettleMemberPaneHost _host;
};
