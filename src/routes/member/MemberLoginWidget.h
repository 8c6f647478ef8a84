#pragma once
// The settlement's member pane while no member is logged in: a number field and a login
// button. Enter in the field sends the code as a card number; the button lets the member
// controller decide by length.
#include "routes/member/SettleMemberPaneHost.h"

#include <QWidget>

#include <optional>

class MemberLoginWidget : public QWidget {
    Q_OBJECT
public:
    explicit MemberLoginWidget(SettleMemberPaneHost host, QWidget* parent = nullptr);

    void login(std::optional<bool> isNfcCardNo = std::nullopt);

private:
    SettleMemberPaneHost _host;
};
