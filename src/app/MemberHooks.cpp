#include "app/MemberHooks.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/cashier/retail/RetailPage.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberLoginDialog.h"

QCoro::Task<> openMemberDialog(QWidget* context, std::optional<QString> phone)
{
    const MemberController* controller = MemberController::current();
    if (controller && controller->isMemberLogin() && phone && !phone->isEmpty()) {
        QCoro::Task<> detail = MemberInfoDialog::show(context, *phone, false);
        co_await std::move(detail);
        co_return;
    }
    QCoro::Task<> login = MemberLoginDialog::show(context);
    co_await std::move(login);
}

void installMemberHooks()
{
    RetailPage::setMemberDialogOpener([](QWidget* context, std::optional<QString> phone) {
        startDetached(openMemberDialog(context, std::move(phone)), context, QStringLiteral("memberDialog"));
    });
    CashierCommonWidget::setMemberInfoDialogOpener([](QWidget* context, QString phone, bool) -> QCoro::Task<> {
        return openMemberDialog(context, std::move(phone));
    });
}
