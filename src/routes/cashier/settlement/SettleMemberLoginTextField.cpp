#include "routes/cashier/settlement/SettleMemberLoginTextField.h"

#include "languagepack/Messages.h"
#include "utils/StringUtil.h"
#include "widgets/CommonText.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

SettleMemberLoginTextField::SettleMemberLoginTextField(SettleTextFieldController* controller,
                                                       std::function<void()> onSubmit, QWidget* parent)
    : SettleKeyField(controller, parent)
    , _onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("settleMemberLoginField"));
    SizeAdapter::bindFixedSize(this, 225, 48);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = Qt::AlignCenter;
    _value = CommonText::of(QString(), 22, QColor(0xFF222222), options, this);
    _value->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_value);
    follow();
    // Whether the hint fits on one line changes with the window's scale.
    SizeAdapter::bind(this, [this] { redraw(); });
}

void SettleMemberLoginTextField::redraw()
{
    const QString text = _controller ? _controller->text() : QString();
    if (text.isEmpty()) {
        // A hint wider than the field is written smaller on two lines, so it reads whole.
        const QString hint = Messages::text(QStringLiteral("str_srhysjh"));
        const bool fits = boundingTextSize(hint, TextStyle(22, {})).width() <= SizeAdapter::w(225) - SizeAdapter::w(16);
        _value->setText(hint);
        _value->setMaxLines(fits ? 1 : 2);
        _value->setStyle(TextStyle(fits ? 22 : 16, QColor(0xFFB0B3BA)));
    } else {
        _value->setText(text);
        _value->setMaxLines(1);
        _value->setStyle(TextStyle(22, QColor(0xFF222222)));
    }
    update();
}

void SettleMemberLoginTextField::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (!_controller)
        return;
    const QString label = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (_onSubmit)
            _onSubmit();
        return;
    }
    bool notify = false;
    if (event->key() == Qt::Key_Backspace) {
        notify = _controller->typeBackspace();
    } else if (StringUtil::matcherOnlyDigital(label)) {
        _controller->setText(_controller->text() + label);
        notify = true;
    }
    if (notify && _controller->onChanged)
        _controller->onChanged();
    redraw();
}

void SettleMemberLoginTextField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = _controller && _controller->hasFocus();
    p.setPen(QPen(focused ? QColor(Theme::primary) : QColor(0xFFDCDFE6), focused ? 2 : 1));
    p.setBrush(Qt::white);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

#include "moc_SettleMemberLoginTextField.cpp"
