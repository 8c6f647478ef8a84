#include "routes/setting/storage/StoragePageFrame.h"

#include "common/DetachedTask.h"
#include "routes/base/CashierDividerContainer.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/common/RequestOutcome.h"
#include "routes/common/member/MemberController.h"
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
    const std::optional<qint64> memberId
        = storagepage::memberForSave(this, noLines, QString::fromLatin1(_look.emptyKey));
    if (!memberId)
        co_return false;
    QPointer<StoragePageFrame> self(this);
    showLoading();
    const RequestOutcome outcome = co_await controller->submit(*memberId);
    if (!self)
        co_return false;
    hideLoading();
    co_return storagepage::finishSave(this, outcome, QString::fromLatin1(_look.successKey),
                                      _memberLoggedInAtStart && !_look.memberLeavesWithSave);
}

#include "moc_StoragePageFrame.cpp"
