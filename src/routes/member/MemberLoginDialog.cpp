/*
 * Lets a member log in with a code that is typed on the keypad or read by a scanner. Both ways
 * meet in _input: a keypad press replaces its text, and each change of the text is handed back to
 * the keypad, so either can go on where the other stopped. login() sends that text to the member
 * controller and closes the dialog from the callback. While the member archives list is open, the
 * input is switched off so that scans do not land in both.
 */
#include "routes/member/MemberLoginDialog.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/member/MemberEventHandler.h"
#include "routes/member/MemberWidgets.h"
#include "widgets/CommonPadding.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One opener shared by all dialogs. As a static inside the function it is created on first use, so
// it can be set at any point of the start-up. It is returned by reference because the setter
// assigns through it.
MemberLoginDialog::MemberArchivesOpener& archivesOpener()
{
    static MemberLoginDialog::MemberArchivesOpener opener;
    return opener;
}

} // namespace

MemberLoginDialog::MemberLoginDialog(std::optional<bool> isDeposit, QWidget* parent)
    : MemberCenterDialog(std::nullopt, parent)
    , _isDeposit(isDeposit)
    , _input(new TextFieldController(this))
    , _keyboardController(new NumberKeyBoardController(this))
{
    setObjectName(QStringLiteral("MemberLoginDialog"));
    CashierDialogOpener::initImages();
}

MemberLoginDialog::~MemberLoginDialog() = default;

// Finishes when the dialog has closed and hands back no result, so the caller can't tell a login
// from a plain close by this call; the login itself goes through the MemberController.
QCoro::Task<> MemberLoginDialog::show(QWidget* context, std::optional<bool> isDeposit)
{
    auto* dialog = new MemberLoginDialog(isDeposit);
    co_await CashierDialogOpener::showForResult(context, dialog);
}

void MemberLoginDialog::setMemberArchivesOpener(MemberArchivesOpener opener)
{
    archivesOpener() = std::move(opener);
}

void MemberLoginDialog::initState()
{
    MemberCenterDialog::initState();
    _input->initFocus();
    // Without this the keypad would keep its old text: after a scan of "138", pressing 5 would
    // replace the field with "5" instead of giving "1385".
    _input->textChangedCallback = [this] { syncKeyboard(); };
}

void MemberLoginDialog::syncKeyboard()
{
    // The keypad continues whatever the scanner typed.
    _keyboardController->dataSource = _input->text();
}

// An empty or missing text is answered with a toast and the dialog stays open. Without a
// controller nothing happens at all.
void MemberLoginDialog::login(std::optional<bool> isNfcCardNo)
{
    const QString code = _input->text().value_or(QString());
    if (code.isEmpty()) {
        ToastMan::show(Messages::text("str_qsrusjh"), this);
        return;
    }
    MemberController* controller = MemberController::current();
    if (!controller)
        return;
    // The dialog may be closed before the controller calls back, so the callback holds a QPointer
    // and not this.
    QPointer<MemberLoginDialog> self(this);
    controller->login(code, isNfcCardNo, true, [self] {
        if (self)
            self->closeWith();
    });
}

// Also called directly by openMemberArchives, which uses it to pause the input around the list.
void MemberLoginDialog::onVisibilityChanged(bool visible)
{
    _input->enabled = visible;
}

void MemberLoginDialog::openMemberArchives()
{
    if (!archivesOpener())
        return;
    // Captures nothing on purpose: a coroutine's parameters are copied into its frame, but
    // captures stay in the lambda object, which is gone once this function returns while the list
    // is still open.
    auto run = [](QPointer<MemberLoginDialog> self, MemberArchivesOpener opener) -> QCoro::Task<> {
        // A scanner used in the list must not type into this field as well.
        self->onVisibilityChanged(false);
        QCoro::Task<> list = opener(self, self->_isDeposit);
        co_await std::move(list);
        // The dialog can be closed along with the list; only a surviving one takes input again.
        if (!self)
            co_return;
        self->onVisibilityChanged(true);
    };
    // The opener is passed by value, so the running coroutine keeps its own copy even if another
    // one is set meanwhile.
    startDetached(run(this, archivesOpener()), this, QStringLiteral("memberArchives"));
}

QWidget* MemberLoginDialog::buildChildWidget()
{
    auto* content = new QWidget;
    SizeAdapter::bindFixedSize(content, 1000, 860);
    auto* overlay = new QVBoxLayout(content);
    DesignInsets{24, 24, 24, 24}.applyTo(overlay);
    auto* top = new QHBoxLayout;
    top->addWidget(buildMemberArchiveButton(content));
    top->addStretch(1);
    top->addWidget(buildCloseButton(content));
    overlay->addLayout(top);

    auto* middle = new QHBoxLayout;
    // The two stretches centre the column: 1000 less 24 on each side leaves 952, and 952 less 528
    // leaves 212 on either side, layout spacing aside.
    middle->addStretch(1);
    auto* columnBox = new QWidget(content);
    SizeAdapter::bindFixedWidth(columnBox, 528);
    auto* column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitle(columnBox));
    column->addWidget(buildInputLabel(columnBox));
    column->addSpacing(SizeAdapter::w(40));
    // The keypad alone has a stretch factor, so it takes the height the title, field and gaps
    // leave over.
    column->addWidget(buildKeyBoard(columnBox), 1);
    column->addSpacing(SizeAdapter::w(40));
    middle->addWidget(columnBox);
    middle->addStretch(1);
    overlay->addLayout(middle, 1);
    return content;
}

QWidget* MemberLoginDialog::buildTitle(QWidget* parent)
{
    QLabel* title = memberwidgets::text(QStringLiteral("memberLoginTitle"), 32, QColor(0xFF333333), parent,
                                        Messages::text("str_huiyuandenglu"));
    title->setAlignment(Qt::AlignCenter);
    SizeAdapter::bindFixedHeight(title, 64);
    return title;
}

QWidget* MemberLoginDialog::buildInputLabel(QWidget* parent)
{
    RawKeyboardTextFieldOptions options;
    options.height = 64;
    options.radius = 8;
    options.hintText = Messages::text("str_qsrusjh");
    options.hintStyle = TextStyle(24, QColor(0xFF999999));
    options.textStyle = TextStyle(28, QColor(0xFF333333));
    options.contentPadding = DesignInsets{16, 0, 16, 0};
    // The hint wraps in English and Malay: two lines at its own size.
    options.heightHoldsHint = true;
    _field = new RawKeyboardTextField(
        _input, [this] { login(true); }, options, parent);
    _field->setObjectName(QStringLiteral("memberLoginField"));
    return _field;
}

QWidget* MemberLoginDialog::buildKeyBoard(QWidget* parent)
{
    // No digit limit and no decimals: the point key stays blank; "00" beside the 0.
    NumberKeyBoardOptions options;
    options.doubleZero = true;
    _keyboard = new NumberKeyBoardWidget(
        _keyboardController,
        [this](const QString& typed) {
            // typed is the whole text so far, not the last key, so it replaces the field's
            // content.
            _input->setText(typed);
            update();
        },
        0, [this] { login(); }, options, parent);
    _keyboard->setObjectName(QStringLiteral("memberLoginKeyboard"));
    return _keyboard;
}

QWidget* MemberLoginDialog::buildMemberArchiveButton(QWidget* parent)
{
    return memberwidgets::button(
        QStringLiteral("memberArchivesButton"), Messages::text("str_huiyuandangan"), false, 160, 48,
        [this] { openMemberArchives(); }, parent);
}

QWidget* MemberLoginDialog::buildCloseButton(QWidget* parent)
{
    // Closes all member pages through the event handler, whereas a login closes just this dialog
    // with closeWith().
    QWidget* close = CashierDialogOpener::closeIcon([] { MemberEventHandler::closeAllMemberPage(); }, 44, parent);
    close->setObjectName(QStringLiteral("memberLoginClose"));
    return close;
}

#include "moc_MemberLoginDialog.cpp"
