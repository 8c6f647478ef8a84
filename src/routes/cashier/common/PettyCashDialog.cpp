#include "routes/cashier/common/PettyCashDialog.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/PageFailure.h"
#include "routes/base/Route.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/common/PettyCashService.h"
#include "utils/MLog.h"
#include "utils/SafeUtil.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonDivider.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kPettyCashDialogPlace = QStringLiteral("PettyCashDialog");
constexpr int kCashIntegers = 7;
constexpr int kCashDecimals = 2;

// The title band: the member card picture when bundled, else the primary colour.
class PettyCashTitleBand : public QWidget {
public:
    PettyCashTitleBand(QString title, QWidget* parent) : QWidget(parent), _title(std::move(title))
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
            AssetImage::paint(&p, picture, rect());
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

Navigator* rootNavigatorFor(QWidget* context)
{
    if (!context) {
        OverlaySlot* slot = OverlaySlot::current();
        context = slot ? slot->window() : nullptr;
        if (context && !qobject_cast<Navigator*>(context)) {
            if (auto* nav = context->findChild<Navigator*>())
                context = nav;
        }
    }
    return context ? Navigator::rootOf(context) : nullptr;
}

} // namespace

PettyCashDialog::PettyCashDialog(PettyCashMode type, qint64 id, std::function<void(double)> callback, QWidget* parent)
    : BaseCenterDialog(false, parent)
    , _type(type)
    , _recordId(id)
    , _callback(std::move(callback))
    , _textFieldController(new RawKeyboardTextFieldController(kCashDecimals, kCashIntegers, {}, this))
    , _keyboardController(new NumberKeyBoardController(this))
{
}

void PettyCashDialog::initState()
{
    BaseCenterDialog::initState();
    if (_type != PettyCashMode::HandOverAmount)
        _type = PettyCashMode::PettyCash;
}

QWidget* PettyCashDialog::buildChildWidget()
{
    if (_type != PettyCashMode::HandOverAmount)
        _type = PettyCashMode::PettyCash;
    const bool pettyCash = _type == PettyCashMode::PettyCash;

    auto* content = new QWidget;
    SizeAdapter::bindFixedSize(content, 576, 752);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(new PettyCashTitleBand(
        Messages::text(pettyCash ? QStringLiteral("str_beiyongjin") : QStringLiteral("str_hand_over_amount")),
        content));
    column->addWidget(CommonDivider::of({}, content));

    CommonRawKeyboardTextFieldOptions options;
    options.backgroundColor = QColor(0xFFF5F5F5);
    options.unfocusedBorderColor = QColor(0xFFF5F5F5);
    options.contentPadding = DesignInsets{24, 0, 24, 0};
    options.height = 80;
    options.textStyle = TextStyle(26, QColor(0xFF333333));
    options.hintStyle = TextStyle(26, QColor(0xFF999999));
    options.hintText
        = Messages::text(pettyCash ? QStringLiteral("str_qsrbyje") : QStringLiteral("str_hand_over_amount_empty_hint"));
    options.textAlign = Qt::AlignLeft | Qt::AlignVCenter;
    options.enterKeyCallback = [this] { submit(); };
    _textField = new CommonRawKeyboardTextField(_textFieldController, options, content);
    _textFieldController->textChangedCallback = [this] { syncKeyboard(); };
    _textFieldController->focusChangedCallback = [this](bool) { syncKeyboard(); };
    _textFieldController->initFocus();

    auto* fieldBox = new QWidget(content);
    auto* fieldLayout = new QVBoxLayout(fieldBox);
    DesignInsets{24, 24, 24, 0}.applyTo(fieldLayout);
    fieldLayout->addWidget(_textField);
    column->addWidget(fieldBox);

    _keyboard = new NumberKeyBoardWidget(
        _keyboardController, [this](const QString& text) { _textFieldController->setText(text); }, kCashDecimals,
        [this] { submit(); }, NumberKeyBoardOptions{{}, {}, kCashIntegers, {}}, content);
    auto* keyboardBox = new QWidget(content);
    auto* keyboardLayout = new QVBoxLayout(keyboardBox);
    DesignInsets{24, 24, 24, 24}.applyTo(keyboardLayout);
    keyboardLayout->addWidget(_keyboard);
    column->addWidget(keyboardBox, 1);

    _textField->setFocus();
    return content;
}

void PettyCashDialog::syncKeyboard()
{
    _keyboardController->dataSource = _textFieldController->text();
    ++_keyboardVersion;
    if (_keyboard)
        _keyboard->update();
}

void PettyCashDialog::submit()
{
    if (_sending)
        return;
    const bool pettyCash = _type != PettyCashMode::HandOverAmount;
    const std::optional<double> amount = SafeUtil::stringToDoubleMaybeNull(_textFieldController->text());
    if (!amount) {
        ToastMan::show(Messages::text(pettyCash ? QStringLiteral("str_qsrbyje")
                                                : QStringLiteral("str_hand_over_amount_empty_hint")),
                       this);
        return;
    }
    if (*amount < 0) {
        ToastMan::show(Messages::text(pettyCash ? QStringLiteral("str_byjbnxyl")
                                                : QStringLiteral("str_hand_over_amount_zero_hint")),
                       this);
        return;
    }
    send(*amount);
}

void PettyCashDialog::send(double amount)
{
    _sending = true;
    showLoading();
    auto submit = [](QPointer<PettyCashDialog> self, PettyCashMode mode, qint64 id, double value) -> QCoro::Task<> {
        const RequestOutcome answer = co_await PettyCashService::submitAmount(mode, id, value);
        if (!self)
            co_return;
        const bool pettyCash = mode != PettyCashMode::HandOverAmount;
        self->_sending = false;
        if (!answer.ok) {
            if (answer.silent)
                self->hideLoading();
            else
                showPageFailure(self, answer.error);
            MLog::d(kPettyCashDialogPlace, QStringLiteral("submit"), answer.error.toString());
            // Petty cash stays open for another try; the hand-over goes on without it.
            if (!pettyCash)
                self->closeWith(false);
            co_return;
        }
        self->hideLoading();
        ToastMan::show(Messages::text(pettyCash ? QStringLiteral("str_byjtjcg")
                                                : QStringLiteral("str_hand_over_amount_submit_success")),
                       self);
        if (!pettyCash && self->_callback)
            self->_callback(value);
        if (self)
            self->closeWith(true);
    };
    startDetached(submit(this, _type, _recordId, amount), this, QStringLiteral("submit"));
}

QCoro::Task<std::optional<bool>> PettyCashDialog::show(QWidget* context, PettyCashMode type, qint64 id,
                                                       std::function<void(double)> callback)
{
    Navigator* root = rootNavigatorFor(context);
    if (!root) {
        MLog::d(kPettyCashDialogPlace, QStringLiteral("show"), QStringLiteral("no window to show the dialog in"));
        co_return std::nullopt;
    }
    auto* dialog = new PettyCashDialog(type, id, std::move(callback));
    QPointer<Route> route = root->showDialog(dialog, false);
    const QVariant result = co_await Route::result(route);
    if (result.typeId() == QMetaType::Bool)
        co_return result.toBool();
    co_return std::nullopt;
}

void PettyCashDialog::install()
{
    PettyCashService::getInstance().setDialogPresenter(
        [](QWidget* context, PettyCashMode type, qint64 id, std::function<void(double)> callback) {
            return PettyCashDialog::show(context, type, id, std::move(callback));
        });
}

#include "moc_PettyCashDialog.cpp"
