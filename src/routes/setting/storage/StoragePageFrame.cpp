/*
 * Builds the common page for storing and collecting member goods and runs its save and leave
 * flows; a subclass supplies the panes, the lines controller and a Look with texts and names. The
 * submit button reaches save through submitLines, and save repeats the post as long as the answer
 * is unknown and the cashier agrees. Return and the menu both go through mayLeave, which asks
 * first when a save is held. A held save keeps its own member, so the member bar and the logout
 * follow that member and not simply the one logged in.
 */
#include "routes/setting/storage/StoragePageFrame.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/Route.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/base/CashierDividerContainer.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/common/RequestOutcome.h"
#include "routes/common/member/MemberController.h"
#include "routes/main/HomePage.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/storage/StorageLinesController.h"
#include "routes/setting/storage/StoragePageParts.h"
#include "routes/common/UnknownAttempts.h"
#include "widgets/RowStack.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

StoragePageFrame::StoragePageFrame(Look look, QWidget* parent) : BaseNoTitlePage(parent), _look(std::move(look)) { }

void StoragePageFrame::initState()
{
    BaseNoTitlePage::initState();
    // The menu and the avatar leave the page as return does: they ask first too.
    HomePage::addLeaveGuard(this, [self = QPointer<StoragePageFrame>(this)] { return mayLeaveForMenu(self); });
    const MemberController* members = MemberController::current();
    _memberLoggedInAtStart = members && members->isMemberLogin();
}

QWidget* StoragePageFrame::buildContentWidget()
{
    QWidget* right = buildRightPane();
    // The buttons' callbacks start detached tasks and may outlive the page, so they check a
    // guarded pointer.
    QPointer<StoragePageFrame> self(this);
    QWidget* buttons = storagepage::buildOperationButtonGroup(
        this, QString::fromLatin1(_look.bigTextKey), _look.bigName,
        [self] {
            if (self)
                startDetached(self->leave(), self, QStringLiteral("storageBack"));
        },
        [self] {
            if (self)
                startDetached(self->submitLines(), self, self->_look.submitStep);
        },
        _look.depositMembersOnly);
    auto* body = new CashierDividerContainer(buildLeftWidget(), buttons, right);
    // The rows and the pieces label come from buildLeftWidget, so the first fill has to follow it.
    refresh();
    return body;
}

QWidget* StoragePageFrame::buildLeftWidget()
{
    auto* pane = new QWidget;
    pane->setObjectName(_look.paneName);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHead(pane));
    // The logged-in member's bar, or, while a save is held for another member, that member's.
    _liveMember = new QWidget(pane);
    auto* live = new QVBoxLayout(_liveMember);
    live->setContentsMargins(0, 0, 0, 0);
    live->addWidget(CashierCommonWidget::buildMemberInfoLabel());
    column->addWidget(_liveMember);
    _heldMemberSlot = new QVBoxLayout;
    column->addLayout(_heldMemberSlot);
    if (StorageLinesController* lines = storageLines()) {
        // The hold begins and ends with changes of the lines, so the member bar is checked on each
        // of them.
        connect(lines, &StorageLinesController::changed, this, [this] { showHeldMember(); });
        // Found booked while the page is in view: as its own answer. A page left behind the menu
        // let its member go when it was left.
        connect(lines, &StorageLinesController::foundBookedByLookUp, this, [this](qint64 memberId) {
            if (isVisible())
                memberLeaves(memberId);
        });
    }
    if (MemberController* members = MemberController::current())
        connect(members, &MemberController::changed, this, [this] { showHeldMember(); });
    // A save kept from an earlier visit shows its member from the start, before any signal.
    showHeldMember();
    const rowstack::RowStack lines = rowstack::build(pane, _look.listName);
    _rows = lines.rows;
    column->addWidget(lines.scroll, 1);
    // Over the bottom bar while the page's save got no answer and may be booked.
    auto* unknown = UnknownAttemptMark::ofSale([kind = _look.attemptKind] { return postattempts::pageSale(kind); },
                                               _look.paneName + QStringLiteral("UnknownMark"), pane,
                                               _look.attemptKind == postattempts::Kind::pickup
                                                   ? "str_pickup_not_confirmed_mark"
                                                   : "str_deposit_not_confirmed_mark");
    unknown->setAlignment(Qt::AlignCenter);
    column->addWidget(unknown);
    // The bar gets a place for the total only if the Look wants one; otherwise _total is not
    // filled in here.
    column->addWidget(storagepage::buildBottomBar(&_pieces, _look.withTotal ? &_total : nullptr));
    return pane;
}

// Picks which of the two member bars shows. With a save held for member 7, a login of 7 shows the
// live bar, while a login of 9, or none, shows the bar of 7 and hides the live one.
void StoragePageFrame::showHeldMember()
{
    // The signals may come before the left pane has been built.
    if (!_heldMemberSlot)
        return;
    const StorageLinesController* lines = storageLines();
    std::optional<MemberInfoBean> held = lines ? lines->keptMember() : std::nullopt;
    const MemberController* members = MemberController::current();
    const bool heldIsLoggedIn
        = held && members && members->isMemberLogin() && members->memberInfo() && members->memberInfo()->id == held->id;
    // From here on, held means a member that needs a bar of their own.
    if (heldIsLoggedIn)
        held.reset();
    const std::optional<qint64> shownId = held ? held->id : std::nullopt;
    // The bar is replaced only when its member changes, so the many line changes do not rebuild
    // it. It is hidden at once, because deleteLater removes it only when control is back in the
    // event loop.
    if (_heldMember && (!held || _heldMemberId != shownId)) {
        _heldMember->hide();
        _heldMember->deleteLater();
        _heldMember = nullptr;
    }
    if (held && !_heldMember) {
        _heldMember = storagepage::buildHeldMemberBar(*held);
        _heldMemberSlot->addWidget(_heldMember);
    }
    _heldMemberId = shownId;
    _liveMember->setVisible(!held);
}

// Gives true only if the save was booked and the page is still there. The loop ends on a known
// answer, on the cashier's refusal to send again, or when the page or the controller goes away.
QCoro::Task<bool> StoragePageFrame::save(StorageLinesController* controller, bool noLines)
{
    // A held save goes out as it was first sent, for its own member, whoever is logged in now.
    const std::optional<MemberInfoBean> member = controller->hasKeptSave()
        ? std::optional<MemberInfoBean>(MemberInfoBean{})
        : storagepage::memberForSave(this, noLines, QString::fromLatin1(_look.emptyKey));
    // No member came back for a new save, so nothing is posted and the lines stay.
    if (!member)
        co_return false;
    // Read before the post: a booked save is no longer held, and its member could not be told
    // afterwards.
    const std::optional<qint64> own = saveMember();
    QPointer<StoragePageFrame> self(this);
    QPointer<StorageLinesController> lines(controller);
    RequestOutcome outcome;
    for (;;) {
        showLoading();
        outcome = co_await controller->submit(*member);
        // The page may be closed while the answer is under way; no member may be touched after
        // that, not even to hide the loading sign.
        if (!self || !lines)
            co_return false;
        hideLoading();
        // Booked and plainly refused saves both leave the loop; finishSave below tells them apart.
        if (!outcome.fateUnknown())
            break;
        // It may be booked: the question stays until the cashier answers it. Later keeps the
        // save held; the next tap sends the same again.
        const QString question = Messages::text(QStringLiteral("str_attempt_send_again"));
        const bool again = co_await CommonDialogHandler::confirm(this, question);
        if (!self || !lines || !again)
            co_return false;
    }
    // Anything but a booked save ends here, with the member still logged in and the lines kept.
    if (!storagepage::finishSave(this, outcome, QString::fromLatin1(_look.successKey)))
        co_return false;
    memberLeaves(own);
    co_return true;
}

// The held save's member comes before the one logged in, as the goods are booked for the former.
// Empty when there is neither.
std::optional<qint64> StoragePageFrame::saveMember() const
{
    const StorageLinesController* lines = storageLines();
    if (const std::optional<MemberInfoBean> held = lines ? lines->keptMember() : std::nullopt)
        return held->id;
    const MemberController* members = MemberController::current();
    return members && members->isMemberLogin() ? members->loggedInId() : std::nullopt;
}

void StoragePageFrame::memberLeaves(std::optional<qint64> own)
{
    MemberController* members = MemberController::current();
    // Logs out only the member whose goods were saved. If the save was for 7 and 9 has logged in
    // since, 9 stays; with no known member nobody is logged out.
    if (memberStays() || !members || !own || members->loggedInId() != own)
        return;
    members->logout();
}

QCoro::Task<> StoragePageFrame::leave()
{
    QPointer<StoragePageFrame> self(this);
    const bool go = co_await mayLeave();
    // The question may have been open for long, so the page is checked again before it is popped.
    if (self && go)
        PaneNavigator::popIn(this, SettingPage::kOuterPaneId);
}

// True lets the page go. Without a held save it does so without a question; otherwise the cashier
// chooses between leaving the save held and sending it now, and a dialog closed without a choice
// keeps the page open.
QCoro::Task<bool> StoragePageFrame::mayLeave()
{
    QPointer<StoragePageFrame> self(this);
    StorageLinesController* lines = storageLines();
    if (!lines || !lines->hasKeptSave())
        co_return true;
    const std::optional<bool> sendAgain = co_await askBeforeLeaving();
    if (!self || !sendAgain)
        co_return false;
    if (!*sendAgain) {
        // Left held: its member does not go on to the next sale.
        memberLeaves(saveMember());
        co_return true;
    }
    // Refused or still unanswered: the page stays with what it said.
    const bool booked = co_await save(storageLines(), false);
    // Sending now leads away only after a booking. noLines is passed as false because save does
    // not look at it for a held save.
    co_return !self.isNull() && booked;
}

// Static and given a guarded pointer, so the guard still has an answer when the page is already
// gone: then nothing stands in the way.
QCoro::Task<bool> StoragePageFrame::mayLeaveForMenu(QPointer<StoragePageFrame> page)
{
    // Only the page in view is left by the menu.
    if (!page || !page->isVisible())
        co_return true;
    co_return co_await page->mayLeave();
}

// Gives true for sending now, false for leaving the save held, and nothing when no choice was
// made.
QCoro::Task<std::optional<bool>> StoragePageFrame::askBeforeLeaving()
{
    const QStringList buttons{Messages::text(QStringLiteral("str_attempt_leave")),
                              Messages::text(QStringLiteral("str_attempt_send_now"))};
    auto* dialog = new ShowAlertDialog(Messages::text(QStringLiteral("str_attempt_leave_held")), {}, buttons);
    dialog->setObjectName(QStringLiteral("storageHeldQuestion"));
    Navigator* root = Navigator::rootOf(this);
    // With no root navigator nobody takes over the dialog, so it is deleted here. The empty answer
    // makes mayLeave keep the page.
    if (!root) {
        delete dialog;
        co_return std::nullopt;
    }
    const QPointer<Route> route = root->showDialog(dialog, false);
    const QVariant position = co_await Route::result(route);
    // The route ended without a button, which must not count as position 0, the choice to leave.
    if (!position.isValid())
        co_return std::nullopt;
    // The result is the button's place in the list above: 0 leaves, 1 sends now.
    co_return position.toInt() == 1;
}

#include "moc_StoragePageFrame.cpp"
