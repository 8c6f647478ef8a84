/*
 * Builds the widgets the deposit and pick-up pages share and handles the two ends of a save. The
 * functions keep no state: a page passes itself and its callbacks in, and places the returned
 * widgets, which have no parent yet, in its own layout. The member is read from
 * MemberController::current() at the moment of use, so a login or logout between two calls is
 * seen. Around a post, memberForSave() decides whether it may go out and finishSave() reports how
 * it ended.
 */
#include "routes/setting/storage/StoragePageParts.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/RequestOutcome.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberLoginDialog.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonText.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/WindowFill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace storagepage {

namespace {

// The label comes without text or parent: the caller sets the text, and the layout it is added to
// takes ownership.
QLabel* storageBarText(const char* name, const QColor& color)
{
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(Theme::textSheet(color.rgba(), int(SizeAdapter::textSize(22))));
    return l;
}

QCoro::Task<> openStorageMemberDialog(QWidget* page, bool depositMembersOnly)
{
    const MemberController* members = MemberController::current();
    // All three are tested, so a login whose member info is not there yet falls through to the
    // login dialog instead of reading through a null pointer.
    if (members && members->isMemberLogin() && members->memberInfo()) {
        QCoro::Task<> detail = MemberInfoDialog::show(page, members->memberInfo()->phone.value_or(QString()), false);
        co_await std::move(detail);
        co_return;
    }
    // The flag becomes true or no value at all, never false: without the restriction the dialog
    // gets no deposit filter.
    const std::optional<bool> deposit = depositMembersOnly ? std::optional<bool>(true) : std::nullopt;
    QCoro::Task<> login = MemberLoginDialog::show(page, deposit);
    co_await std::move(login);
}

} // namespace

void openMemberDialog(QWidget* page, bool depositMembersOnly)
{
    startDetached(openStorageMemberDialog(page, depositMembersOnly), page, QStringLiteral("storageMember"));
}

QWidget* buildOperationButtonGroup(QWidget* page, const QString& bigTextKey, const QString& bigName,
                                   std::function<void()> onBack, std::function<void()> onSubmit,
                                   bool depositMembersOnly)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SizeAdapter::w(16));
    // The member button's callback runs long after this function returns, so it holds the page
    // through a QPointer and does nothing once the page is gone. onBack and onSubmit are handed on
    // as they come; what they capture is the page's concern.
    QPointer<QWidget> self(page);
    QWidget* back = CashierCommonWidget::buildCashierOperationButton(
        QColor(Theme::darkBar), QStringLiteral("images/icon_back_goods.png"), std::move(onBack),
        Messages::text(QStringLiteral("str_back")));
    back->setObjectName(QStringLiteral("storageBack"));
    layout->addWidget(back);
    // The stretch takes the spare height, which keeps return at the top and pushes member and the
    // large button to the bottom.
    layout->addStretch(1);
    QWidget* member = CashierCommonWidget::buildCashierOperationButton(
        QColor(Theme::amber), QStringLiteral("images/icon_huiyuan.png"),
        [self, depositMembersOnly] {
            if (self)
                openMemberDialog(self, depositMembersOnly);
        },
        Messages::text(QStringLiteral("str_huiyuan")));
    member->setObjectName(QStringLiteral("storageMember"));
    layout->addWidget(member);
    QWidget* big = CashierCommonWidget::buildCashierOperationButton(QColor(Theme::primary),
                                                                    QStringLiteral("images/icon_stock.png"),
                                                                    std::move(onSubmit), Messages::text(bigTextKey));
    big->setObjectName(bigName);
    // A fixed height of its own, in design units, makes this button stand out from the other two.
    SizeAdapter::bindFixedHeight(big, 200);
    layout->addWidget(big);
    return column;
}

// pieces must not be null, as it is written without a check; a null total means a bar without one.
// Both labels belong to the bar, so the pointers handed back are valid only as long as it lives.
QWidget* buildBottomBar(QLabel** pieces, QLabel** total)
{
    auto* bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("storageBottom"));
    // The selector names the widget, so the dashed line stays off the labels inside the bar.
    bottom->setStyleSheet(QStringLiteral("QWidget#storageBottom { border-top: 1px dashed #DDDDDD; }"));
    SizeAdapter::bindFixedHeight(bottom, 90);
    auto* row = new QHBoxLayout(bottom);
    DesignInsets{40, 10, 40, 10}.applyTo(row);
    row->addWidget(storageBarText("storageTotalLabel", QColor(0xFF666666)));
    // The caption was added just before and is the layout's first item, which is what makes the
    // cast right. A widget put ahead of it would get the text instead.
    static_cast<QLabel*>(row->itemAt(0)->widget())->setText(Messages::text(QStringLiteral("str_zongjim")));
    *pieces = storageBarText("storagePieces", QColor(0xFF333333));
    // Still without text: the page fills it when it first refreshes its lines.
    row->addWidget(*pieces);
    row->addStretch(1);
    if (total) {
        *total = storageBarText("storageTotal", QColor(Theme::payRed));
        (*total)->setText(punctuation::captioned(Messages::text(QStringLiteral("str_hejim")), QStringLiteral("0.00")));
        row->addWidget(*total);
    }
    return bottom;
}

QString piecesText(double pieces)
{
    // llround rounds halves away from zero: 2.4 pieces show as 2, and 2.5 as 3.
    return Messages::counted(QStringLiteral("str_jian"), {QString::number(std::llround(pieces))});
}

std::optional<MemberInfoBean> memberForSave(QWidget* page, bool noLines, const QString& emptyKey)
{
    const MemberController* members = MemberController::current();
    // The member is tested before the lines, so a save lacking both shows only the toast about the
    // member.
    if (!members || !members->isMemberLogin() || !members->memberInfo()) {
        ToastMan::show(Messages::text(QStringLiteral("str_member_not_login")), page);
        return std::nullopt;
    }
    if (noLines) {
        ToastMan::show(Messages::text(emptyKey), page);
        return std::nullopt;
    }
    // A copy, so the save keeps its member even when someone logs out or another member logs in
    // while it is on its way.
    return *members->memberInfo();
}

// Fields the member lacks become empty texts. The phone is shown exactly as given: masking is done
// earlier, when the held save's member is stored.
QWidget* buildHeldMemberBar(const MemberInfoBean& member)
{
    // The bar's height is fixed, so a long name must stay on one line.
    CommonTextOptions line;
    line.maxLines = 1;
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("heldMemberBar"));
    // The member bar's look: the cashier knows it as the customer's.
    fillWindow(bar, QColor(Theme::primary));
    SizeAdapter::bindFixedHeight(bar, 68);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(SizeAdapter::w(18), 0, SizeAdapter::w(18), 0);
    row->setSpacing(SizeAdapter::w(16));
    auto* avatar = new NetworkImageWidget(36, 36, 18, member.imageUrl.value_or(QString()), bar);
    avatar->setPlaceholder(QStringLiteral("images/icon_account_default.jpg"));
    row->addWidget(avatar, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    // This stretch and the one below the level centre the two texts in the bar's height.
    names->addStretch(1);
    auto* name = CommonText::of(member.name.value_or(QString()), 20, Qt::white, line, bar);
    name->setObjectName(QStringLiteral("heldMemberName"));
    names->addWidget(name);
    names->addWidget(CommonText::of(member.memberLevelName.value_or(QString()), 14, Qt::white, line, bar));
    names->addStretch(1);
    // The names take the spare width, which puts the phone at the right end.
    row->addLayout(names, 1);
    auto* phone = CommonText::of(member.phone.value_or(QString()), 22, Qt::white, line, bar);
    phone->setObjectName(QStringLiteral("heldMemberPhone"));
    row->addWidget(phone, 0, Qt::AlignVCenter);
    return bar;
}

bool finishSave(QWidget* page, const RequestOutcome& outcome, const QString& successKey)
{
    // False does not tell a refused save from one whose booking is unknown.
    // StorageSaveAttempt::answered() draws that line from the outcome's fate.
    if (!outcome.ok) {
        outcome.toastFailure(page);
        return false;
    }
    ToastMan::show(Messages::text(successKey), page);
    return true;
}

} // namespace storagepage
