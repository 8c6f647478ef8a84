#include "routes/cashier/retail/NumberPlateDialog.h"

#include "languagepack/Messages.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonPadding.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kMaxIntegerDigits = 4;
constexpr int kMaxDecimalDigits = 0;

// The picture across the width with the title on it.
class TitleBand : public QWidget {
public:
    TitleBand(QString title, QWidget* parent) : QWidget(parent), _title(std::move(title))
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
            AssetImage::paint(&p, picture, rect(), ImageFit::Fill);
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
};

} // namespace

NumberPlateDialog::NumberPlateDialog(QWidget* parent)
    : BaseCenterDialog(std::nullopt, parent)
    , _textFieldController(
          new RawKeyboardTextFieldController(kMaxDecimalDigits, kMaxIntegerDigits, QStringLiteral("number"), this))
    , _keyboardController(new NumberKeyBoardController(this))
{
    setObjectName(QStringLiteral("NumberPlateDialog"));
    CashierDialogOpener::initImages();
}

void NumberPlateDialog::initState()
{
    BaseCenterDialog::initState();
    _textFieldController->textChangedCallback = [this] { syncKeyboard(); };
    _textFieldController->focusChangedCallback = [this](bool) { syncKeyboard(); };
    _textFieldController->initFocus();
}

void NumberPlateDialog::syncKeyboard()
{
    _keyboardController->dataSource = _textFieldController->text();
    ++_keyboardVersion;
    if (_keyboard)
        _keyboard->update();
}

void NumberPlateDialog::confirm()
{
    closeWith(_textFieldController->text());
}

QWidget* NumberPlateDialog::buildChildWidget()
{
    auto* content = new QWidget;
    SizeAdapter::bindFixedSize(content, 576, 752);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* band = new TitleBand(Messages::text(QStringLiteral("str_haomapai")), content);
    auto* bandLayout = new QHBoxLayout(band);
    DesignInsets{0, 0, 28, 0}.applyTo(bandLayout);
    bandLayout->addStretch(1);
    QWidget* close = CashierDialogOpener::closeIcon([this] { closeWith(); }, 48, band);
    close->setObjectName(QStringLiteral("numberPlateClose"));
    bandLayout->addWidget(close, 0, Qt::AlignTop);
    column->addWidget(band);

    CommonRawKeyboardTextFieldOptions options;
    options.backgroundColor = QColor(0xFFF5F5F5);
    options.unfocusedBorderColor = QColor(0xFFF5F5F5);
    options.contentPadding = DesignInsets{24, 0, 24, 0};
    options.height = 80;
    options.textStyle = TextStyle(26, QColor(0xFF333333));
    options.hintStyle = TextStyle(26, QColor(0xFF999999));
    options.hintText = Messages::text(QStringLiteral("str_qsrhmp"));
    options.textAlign = Qt::AlignLeft | Qt::AlignVCenter;
    _textField = new CommonRawKeyboardTextField(_textFieldController, options, content);
    auto* fieldBox = new QWidget(content);
    auto* fieldLayout = new QVBoxLayout(fieldBox);
    DesignInsets{24, 24, 24, 0}.applyTo(fieldLayout);
    fieldLayout->addWidget(_textField);
    column->addWidget(fieldBox);

    NumberKeyBoardOptions keyboardOptions;
    keyboardOptions.integerPoint = kMaxIntegerDigits;
    _keyboard = new NumberKeyBoardWidget(
        _keyboardController, [this](const QString& text) { _textFieldController->setText(text); }, kMaxDecimalDigits,
        [this] { confirm(); }, keyboardOptions, content);
    auto* keyboardBox = new QWidget(content);
    auto* keyboardLayout = new QVBoxLayout(keyboardBox);
    DesignInsets{24, 24, 24, 24}.applyTo(keyboardLayout);
    keyboardLayout->addWidget(_keyboard);
    column->addWidget(keyboardBox, 1);

    _textField->setFocus();
    return content;
}

QCoro::Task<std::optional<QString>> NumberPlateDialog::show(QWidget* context)
{
    auto* dialog = new NumberPlateDialog;
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    if (result.typeId() == QMetaType::QString)
        co_return result.toString();
    co_return std::nullopt;
}

#include "moc_NumberPlateDialog.cpp"
