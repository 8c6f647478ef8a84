#include "routes/cashier/common/KeypadAmountDialog.h"

#include "languagepack/Messages.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/QuantityScanCatcher.h"
#include "widgets/CommonDivider.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The picture across the width with the title on it; the primary colour when the picture
// is not bundled.
class KeypadTitleBand : public QWidget {
public:
    KeypadTitleBand(QString title, ImageFit fit, QWidget* parent) : QWidget(parent), _title(std::move(title)), _fit(fit)
    {
        SizeAdapter::bind(this, [this] {
            setFixedHeight(SizeAdapter::w(192));
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QString picture = QStringLiteral("images/img_member_01_bg.jpg");
        if (AssetImage::exists(picture))
            AssetImage::paint(&p, picture, rect(), _fit);
        else
            p.fillRect(rect(), QColor(Theme::primary));
        QFont font = p.font();
        font.setPixelSize(std::max(1, int(SizeAdapter::textSize(44))));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, _title);
    }

private:
    QString _title;
    ImageFit _fit;
};

} // namespace

KeypadAmountDialog::KeypadAmountDialog(int maxIntegerDigits, int maxDecimalDigits, std::optional<QString> fieldTag,
                                       std::optional<bool> outsideDismissible, QWidget* parent)
    : BaseCenterDialog(outsideDismissible, parent)
    , _textFieldController(
          new RawKeyboardTextFieldController(maxDecimalDigits, maxIntegerDigits, std::move(fieldTag), this))
    , _keyboardController(new NumberKeyBoardController(this))
{
}

void KeypadAmountDialog::initState()
{
    BaseCenterDialog::initState();
    // Every change, a key's, the keypad's or the restoring of a scanned code, leaves the keypad
    // on the field's text: a stale keypad would go on from a code the field no longer shows.
    connect(_textFieldController, &RawKeyboardTextFieldController::textChanged, this,
            &KeypadAmountDialog::syncKeyboard);
    _textFieldController->focusChangedCallback = [this](bool) { syncKeyboard(); };
    _textFieldController->initFocus();
}

void KeypadAmountDialog::build()
{
    BaseCenterDialog::build();
    // Only now, with the card in the dialog: a focus given while the card was being made is lost
    // as the card is put in, and the dialog opened taking no keys.
    if (_textField)
        _textField->setFocus(Qt::OtherFocusReason);
}

void KeypadAmountDialog::syncKeyboard()
{
    _keyboardController->dataSource = _textFieldController->text();
    ++_keyboardVersion;
    if (_keyboard)
        _keyboard->update();
}

void KeypadAmountDialog::onKeypadText(const QString& text)
{
    _textFieldController->setText(text);
}

CommonRawKeyboardTextField* KeypadAmountDialog::buildField(CommonRawKeyboardTextFieldOptions options, QWidget* parent)
{
    // A person's Enter confirms as the keypad's OK does (a scanner's never reaches the field).
    if (!options.enterKeyCallback)
        options.enterKeyCallback = [this] { confirm(); };
    _textField = new CommonRawKeyboardTextField(_textFieldController, options, parent);
    // A scanner types like a keyboard: a code scanned into the field is never its number, nor
    // does its Enter confirm one. Typed keys follow the keypad's rules.
    QuantityScanCatcher::Sink scans;
    if (scanNoticeKey()) {
        QPointer<KeypadAmountDialog> self(this);
        scans = [self](const QString&) {
            if (self)
                QuantityScanCatcher::tellNotTaken(self, QString::fromLatin1(self->scanNoticeKey()));
        };
    }
    new QuantityScanCatcher(_textField, _textFieldController, std::move(scans), _keyboardController);
    return _textField;
}

NumberKeyBoardWidget* KeypadAmountDialog::buildKeyboard(NumberKeyBoardOptions options, QWidget* parent)
{
    options.integerPoint = _textFieldController->maxIntegerLength;
    _keyboard = new NumberKeyBoardWidget(
        _keyboardController, [this](const QString& text) { onKeypadText(text); },
        _textFieldController->maxDecimalLength, [this] { confirm(); }, options, parent);
    return _keyboard;
}

QWidget* KeypadAmountDialog::buildTitledCard(const KeypadCardLook& look)
{
    QVBoxLayout* column = cardColumn(576, 752);
    QWidget* content = column->parentWidget();

    auto* band = new KeypadTitleBand(Messages::text(look.titleKey), look.bandFit, content);
    if (look.closeIconSize) {
        auto* bandLayout = new QHBoxLayout(band);
        look.closeIconInsets.applyTo(bandLayout);
        bandLayout->addStretch(1);
        QWidget* close = CashierDialogOpener::closeIcon([this] { closeWith(); }, *look.closeIconSize, band);
        if (!look.closeIconName.isEmpty())
            close->setObjectName(look.closeIconName);
        bandLayout->addWidget(close, 0, Qt::AlignTop);
    }
    column->addWidget(band);
    if (look.dividerUnderBand)
        column->addWidget(CommonDivider::of({}, content));

    CommonRawKeyboardTextFieldOptions options;
    options.backgroundColor = QColor(0xFFF5F5F5);
    options.unfocusedBorderColor = QColor(0xFFF5F5F5);
    options.contentPadding = DesignInsets{24, 0, 24, 0};
    options.height = 80;
    options.textStyle = TextStyle(26, QColor(0xFF333333));
    options.hintStyle = TextStyle(26, QColor(0xFF999999));
    options.hintText = Messages::text(look.hintKey);
    options.textAlign = Qt::AlignLeft | Qt::AlignVCenter;
    auto* fieldBox = new QWidget(content);
    auto* fieldLayout = new QVBoxLayout(fieldBox);
    DesignInsets{24, 24, 24, 0}.applyTo(fieldLayout);
    fieldLayout->addWidget(buildField(options, content));
    column->addWidget(fieldBox);

    auto* keyboardBox = new QWidget(content);
    auto* keyboardLayout = new QVBoxLayout(keyboardBox);
    DesignInsets{24, 24, 24, 24}.applyTo(keyboardLayout);
    keyboardLayout->addWidget(buildKeyboard({}, content));
    column->addWidget(keyboardBox, 1);
    return content;
}

#include "moc_KeypadAmountDialog.cpp"
