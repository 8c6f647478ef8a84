#pragma once
// What the deposit and pick-up pages share: the middle column (return, member, the page's
// large button), the member dialogs and the bottom bar of pieces.
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace storagepage {

// Return (pops the settings' outer pane), a gap, member, then the large button.
QWidget* buildOperationButtonGroup(QWidget* page, const QString& bigTextKey, const QString& bigName,
                                   std::function<void()> onSubmit, bool depositMembersOnly);
// The member's detail while one is logged in, else the login dialog (listing only members with
// deposits when depositMembersOnly).
void openMemberDialog(QWidget* page, bool depositMembersOnly);
// The dashed bottom bar: "Total:" and the pieces label; the deposit page adds the total.
QWidget* buildBottomBar(QLabel** pieces, QLabel** total);
// "%s pieces" with the number without decimals.
QString piecesText(double pieces);

} // namespace storagepage
