#pragma once
// What the deposit and pick-up pages share: the middle column (return, member, the page's
// large button), the member dialogs and the bottom bar of pieces.
#include "models/member/MemberInfoBean.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QWidget;
struct RequestOutcome;

namespace storagepage {

// Return (onBack), a gap, member, then the large button.
QWidget* buildOperationButtonGroup(QWidget* page, const QString& bigTextKey, const QString& bigName,
                                   std::function<void()> onBack, std::function<void()> onSubmit,
                                   bool depositMembersOnly);
// The member's detail while one is logged in, else the login dialog (listing only members with
// deposits when depositMembersOnly).
void openMemberDialog(QWidget* page, bool depositMembersOnly);
// The dashed bottom bar: "Total:" and the pieces label; the deposit page adds the total.
QWidget* buildBottomBar(QLabel** pieces, QLabel** total);
// "%s pieces" with the number without decimals.
QString piecesText(double pieces);
// The logged-in member when a save may go out; else toasts why not (no member, or no lines:
// emptyKey) and gives nothing.
std::optional<MemberInfoBean> memberForSave(QWidget* page, bool noLines, const QString& emptyKey);
// The bar of the member a held save books the goods to, when that member is not the one logged
// in: who they are, without the logged-in member's points, balance and logout.
QWidget* buildHeldMemberBar(const MemberInfoBean& member);
// Toasts the save's answer. True when the save was accepted.
bool finishSave(QWidget* page, const RequestOutcome& outcome, const QString& successKey);

} // namespace storagepage
