/*
 * Builds a dialog card with an account and a password field, and carries both texts back to the
 * coroutine awaiting it. show() hangs a shared Pending on the dialog through _onConfirm; confirm()
 * fills it first and then closes with true, so the answer is ready when the awaiting side resumes.
 * cancel() closes without a value, which show() turns into nullopt. The two controllers exist from
 * construction, so the fields built later and confirm() work on the same text.
 */
#include "routes/cashier/common/UserCheckDialog.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "utils/KeyboardUtil.h"
#include "widgets/CommonDivider.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/TextEditingController.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace {
// The answer travels beside the route result: a password is never put into a QVariant
// that route logging could print.
struct Pending {
    std::optional<UserCheckAnswer> answer;
};
} // namespace

UserCheckDialog::UserCheckDialog(QWidget* parent)
    : BaseCenterDialog(false, parent)
    , _account(new TextEditingController({}, this))
    , _password(new TextEditingController({}, this))
{
    setObjectName(QStringLiteral("userCheckDialog"));
    CashierDialogOpener::initImages();
}

QCoro::Task<std::optional<UserCheckAnswer>> UserCheckDialog::show(QWidget* context)
{
    auto* dialog = new UserCheckDialog;
    // Shared between this coroutine and the handler stored in the dialog, so neither depends on
    // how long the other lives.
    auto pending = std::make_shared<Pending>();
    dialog->_onConfirm = [pending](UserCheckAnswer answer) { pending->answer = std::move(answer); };
    const QVariant confirmed = co_await CashierDialogOpener::showForResult(context, dialog);
    // Both must hold: closing without a value leaves an invalid QVariant, whose toBool() is false,
    // and the answer is set only by the confirm handler.
    if (confirmed.toBool() && pending->answer)
        co_return pending->answer;
    co_return std::nullopt;
}

void UserCheckDialog::confirm()
{
    // The texts must be handed over before closeWith(), since show() reads pending once the route
    // result arrives. Nothing is checked here: two empty fields still give an answer holding two
    // empty strings, which a caller must tell apart from nullopt.
    if (_onConfirm)
        _onConfirm(UserCheckAnswer{_account->text(), _password->text()});
    closeWith(true);
}

void UserCheckDialog::cancel()
{
    closeWith();
}

void UserCheckDialog::dispose()
{
    // Neither confirm() nor cancel() hides the keyboard; it is done here, ahead of the base's own
    // disposal.
    KeyboardUtil::hide();
    BaseCenterDialog::dispose();
}

QWidget* UserCheckDialog::buildTitleBand(QWidget* parent)
{
    auto* band = new QWidget(parent);
    SizeAdapter::bindFixedHeight(band, 88);
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = CommonText::of(Messages::text(QStringLiteral("str_yaoqingshouquan")), 30, QColor(0xFF333333),
                                 CashierDialogOpener::textOptions(1, 600, Qt::AlignCenter), band);
    // The title takes all the width the close icon leaves, so it is centred in that remainder,
    // half an icon's width left of the band's middle.
    layout->addWidget(title, 1);
    QWidget* close = CashierDialogOpener::closeIcon([this] { cancel(); }, 40, band);
    close->setObjectName(QStringLiteral("userCheckClose"));
    layout->addWidget(close, 0, Qt::AlignTop | Qt::AlignRight);
    return band;
}

QWidget* UserCheckDialog::buildButtons(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both cells get stretch 1 with no spacing or margins, so they share the card's 608 equally,
    // 304 each.
    const auto button = [row, layout](const char* key, const char* name, std::function<void()> onTap) {
        auto* cell = new TapArea(std::move(onTap), row);
        cell->setObjectName(QString::fromLatin1(name));
        cell->setRightBorder(QColor(0xFFE7E8ED), 1);
        SizeAdapter::bindFixedHeight(cell, 80);
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        auto* label = CommonText::of(Messages::text(QString::fromLatin1(key)), 26, QColor(0xFF222222),
                                     CashierDialogOpener::textOptions(1, std::nullopt, Qt::AlignCenter), cell);
        // The label covers the cell, so it must let mouse events through for the TapArea beneath
        // to get the tap.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        cellLayout->addWidget(label);
        layout->addWidget(cell, 1);
    };
    button("str_cancel", "userCheckCancel", [this] { cancel(); });
    button("str_queren", "userCheckConfirm", [this] { confirm(); });
    return row;
}

QWidget* UserCheckDialog::buildChildWidget()
{
    auto* column = new QWidget;
    SizeAdapter::bindFixedWidth(column, 608);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBand(column));
    layout->addWidget(CommonDivider::of(QColor(0xFFE0E0E0), column));

    // One flag sets the two fields apart: password turns on masking and the text keyboard, while
    // the account gets the phone keyboard.
    const auto field = [column](TextEditingController* controller, const char* hint, bool password, const char* name) {
        CommonEditTextWidgetOptions options;
        options.width = 480;
        options.hintText = Messages::text(QString::fromLatin1(hint));
        options.isPassword = password;
        options.showPasswordViewButton = false;
        options.showRemoveIcon = true;
        options.keyboardType = password ? TextInputKind::Text : TextInputKind::Phone;
        options.borderRadius = 8;
        auto* edit
            = new CommonEditTextWidget(QColor(0xFFDCDFE6), DesignInsets{14, 0, 14, 0}, controller, 72, options, column);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    auto* inputs = new QWidget(column);
    auto* inputsLayout = new QVBoxLayout(inputs);
    // The side insets fit the field width: 608 - 64 - 64 = 480. Change the card's width, these
    // insets and options.width together.
    DesignInsets{64, 32, 64, 32}.applyTo(inputsLayout);
    inputsLayout->setSpacing(SizeAdapter::h(24));
    inputsLayout->addWidget(field(_account, "str_qsrsjh", false, "userCheckAccount"));
    inputsLayout->addWidget(field(_password, "str_qsrmm", true, "userCheckPassword"));
    layout->addWidget(inputs);

    layout->addWidget(CommonDivider::of(QColor(0xFFE0E0E0), column));
    layout->addWidget(buildButtons(column));
    return column;
}

#include "moc_UserCheckDialog.cpp"
