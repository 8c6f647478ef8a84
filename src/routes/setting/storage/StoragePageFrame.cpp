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
#include "routes/setting/SettingPage.h"
#include "routes/setting/storage/StorageLinesController.h"
#include "routes/setting/storage/StoragePageParts.h"
#include "widgets/RowStack.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

StoragePageFrame::StoragePageFrame(Look look, QWidget* parent) : BaseNoTitlePage(parent), _look(std::move(look)) { }

void StoragePageFrame::initState()
{
    BaseNoTitlePage::initState();
    const MemberController* members = MemberController::current();
    _memberLoggedInAtStart = members && members->isMemberLogin();
}

QWidget* StoragePageFrame::buildContentWidget()
{
    QWidget* right = buildRightPane();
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
    column->addWidget(CashierCommonWidget::buildMemberInfoLabel());
    const rowstack::RowStack lines = rowstack::build(pane, _look.listName);
    _rows = lines.rows;
    column->addWidget(lines.scroll, 1);
    column->addWidget(storagepage::buildBottomBar(&_pieces, _look.withTotal ? &_total : nullptr));
    return pane;
}

QCoro::Task<bool> StoragePageFrame::save(StorageLinesController* controller, bool noLines)
{
    // A held save goes out as it was first sent, for its own member, whoever is logged in now.
    const std::optional<qint64> memberId = controller->hasKeptSave()
        ? std::optional<qint64>(0)
        : storagepage::memberForSave(this, noLines, QString::fromLatin1(_look.emptyKey));
    if (!memberId)
        co_return false;
    QPointer<StoragePageFrame> self(this);
    QPointer<StorageLinesController> lines(controller);
    RequestOutcome outcome;
    for (;;) {
        showLoading();
        outcome = co_await controller->submit(*memberId);
        if (!self || !lines)
            co_return false;
        hideLoading();
        if (!outcome.fateUnknown())
            break;
        // It may be booked: the question stays until the cashier answers it. Later keeps the
        // save held; the next tap sends the same again.
        const QString question = Messages::text(QStringLiteral("str_attempt_send_again"));
        const bool again = co_await CommonDialogHandler::confirm(this, question);
        if (!self || !lines || !again)
            co_return false;
    }
    co_return storagepage::finishSave(this, outcome, QString::fromLatin1(_look.successKey),
                                      _memberLoggedInAtStart && !_look.memberLeavesWithSave);
}

QCoro::Task<> StoragePageFrame::leave()
{
    QPointer<StoragePageFrame> self(this);
    StorageLinesController* lines = storageLines();
    if (lines && lines->hasKeptSave()) {
        const std::optional<bool> sendAgain = co_await askBeforeLeaving();
        if (!self || !sendAgain)
            co_return;
        if (*sendAgain) {
            const bool booked = co_await save(storageLines(), false);
            // Refused or still unanswered: the page stays with what it said.
            if (!self || !booked)
                co_return;
        }
    }
    PaneNavigator::popIn(this, SettingPage::kOuterPaneId);
}

QCoro::Task<std::optional<bool>> StoragePageFrame::askBeforeLeaving()
{
    const QStringList buttons{Messages::text(QStringLiteral("str_attempt_leave")),
                              Messages::text(QStringLiteral("str_attempt_send_now"))};
    auto* dialog = new ShowAlertDialog(Messages::text(QStringLiteral("str_attempt_leave_held")), {}, buttons);
    dialog->setObjectName(QStringLiteral("storageHeldQuestion"));
    Navigator* root = Navigator::rootOf(this);
    if (!root) {
        delete dialog;
        co_return std::nullopt;
    }
    const QPointer<Route> route = root->showDialog(dialog, false);
    const QVariant position = co_await Route::result(route);
    if (!position.isValid())
        co_return std::nullopt;
    co_return position.toInt() == 1;
}

#include "moc_StoragePageFrame.cpp"
