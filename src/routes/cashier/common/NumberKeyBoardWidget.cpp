/*
 * Draws the numeric keypad and turns key presses into edits of the text held by the controller.
 * Each key hands its value to onButtonClicked(), which deals with delete and confirm itself and
 * asks typed() whether a digit or point fits the limits. An accepted edit is stored in the
 * controller first and reported to the host second, so a host that copies its field back into the
 * controller during the report writes over a finished edit. The keypad never reads the host's
 * field: the host has to keep the controller's text equal to it, or the next key continues from an
 * old number.
 */
#include "routes/cashier/common/NumberKeyBoardWidget.h"

#include "languagepack/Messages.h"
#include "widgets/FittedFont.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QColor kBorder(0xFFDDDDDD);

constexpr double kNumberKeyCaption = 36;
// Design units kept free on each side of the caption, so 16 in all are taken off the key's width
// before the caption is fitted.
constexpr double kNumberKeyInset = 8;

// One key: a rounded tile that reports a click with its value. Its caption ("Confirm" on the
// tall key) takes a smaller type where the key is too narrow for it. It never takes the focus
// from the field it types into.
class NumberKey : public QAbstractButton {
public:
    NumberKey(QString value, const QString& label, bool primary, std::function<void(const QString&)> onClick,
              QWidget* parent)
        : QAbstractButton(parent)
        , _value(std::move(value))
        , _primary(primary)
    {
        // keyWidget() finds keys by this name. An empty value becomes "key_blank", so both
        // functions must build the name in the same way.
        setObjectName(QStringLiteral("key_") + (_value.isEmpty() ? QStringLiteral("blank") : _value));
        setText(label);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(8, 8);
        connect(this, &QAbstractButton::clicked, this, [this, onClick = std::move(onClick)] {
            if (onClick)
                onClick(_value);
        });
        SizeAdapter::bind(this, [this] { fitCaption(); });
    }

protected:
    // The room for the caption depends on the width the layout gives the key, so it is fitted
    // again after each resize.
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractButton::resizeEvent(event);
        fitCaption();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double radius = SizeAdapter::width(6);
        // The half-pixel inset puts the centre of the 1-pixel border on pixel centres; on the bare
        // rectangle half of the stroke would fall outside the widget and be cut off.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (_primary) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(Theme::primary));
        } else {
            p.setPen(QPen(kBorder, 1));
            p.setBrush(Qt::white);
        }
        p.drawRoundedRect(r, radius, radius);
        // The delete key has no caption, so its symbol is drawn and the text step is skipped.
        if (_value == NumberKeyBoardWidget::kDelete) {
            drawDelete(p);
            return;
        }
        p.setFont(font());
        p.setPen(_primary ? Qt::white : QColor(Theme::textDark));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    void fitCaption()
    {
        // The full caption size goes in on each call, not the size last set, so a key that grows
        // is not held to the smaller type it needed before.
        setFont(fittedFont(font(), kNumberKeyCaption, text(), width() - 2 * SizeAdapter::w(kNumberKeyInset)));
        update();
    }

    // A left-pointing key cap with a cross, 39 x 27 design units, in the primary colour.
    void drawDelete(QPainter& p)
    {
        const double w = SizeAdapter::width(39);
        const double h = SizeAdapter::width(27);
        const QRectF box(rect().center().x() - w / 2, rect().center().y() - h / 2, w, h);
        QPainterPath cap;
        cap.moveTo(box.left(), box.center().y());
        cap.lineTo(box.left() + w * 0.3, box.top());
        cap.lineTo(box.right(), box.top());
        cap.lineTo(box.right(), box.bottom());
        cap.lineTo(box.left() + w * 0.3, box.bottom());
        cap.closeSubpath();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(Theme::primary), std::max(1.0, SizeAdapter::width(2.5)), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(cap);
        // The cross sits right of the middle because the cap's point takes up the left 30% of the
        // width: for a 39-unit cap the body starts at 11.7 and the cross is centred at about 24.2.
        const QPointF c(box.left() + w * 0.62, box.center().y());
        const double d = h * 0.2;
        p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
    }

    QString _value;
    bool _primary;
};

} // namespace

NumberKeyBoardWidget::NumberKeyBoardWidget(NumberKeyBoardController* controller,
                                           std::function<void(const QString&)> onChanged, int maxDecimalPoint,
                                           std::function<void()> onOk, NumberKeyBoardOptions options, QWidget* parent)
    : QWidget(parent)
    , _controller(controller)
    , _onChanged(std::move(onChanged))
    , _maxDecimalPoint(maxDecimalPoint)
    , _onOk(std::move(onOk))
    , _options(std::move(options))
{
    build();
}

void NumberKeyBoardWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), _options.bgColor.value_or(Qt::white));
}

// The new key starts as a child of the keypad, and a layout may move it into the point slot.
// Either way the keypad stays its ancestor, so the captured this is valid whenever a key is
// clicked.
QWidget* NumberKeyBoardWidget::makeKey(const QString& value, const QString& label, bool primary)
{
    return new NumberKey(
        value, label, primary, [this](const QString& v) { onButtonClicked(v); }, this);
}

void NumberKeyBoardWidget::build()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const auto column = [this, row](const QList<QWidget*>& keys, const QList<int>& stretches = {}) {
        auto* col = new QVBoxLayout;
        SizeAdapter::bind(this, [col] { col->setSpacing(SizeAdapter::w(10)); });
        for (int i = 0; i < keys.size(); ++i)
            col->addWidget(keys[i], stretches.isEmpty() ? 1 : stretches[i]);
        row->addLayout(col, 1);
    };
    column({makeKey(QStringLiteral("1"), QStringLiteral("1"), false),
            makeKey(QStringLiteral("4"), QStringLiteral("4"), false),
            makeKey(QStringLiteral("7"), QStringLiteral("7"), false),
            _options.doubleZero ? makeKey(kDoubleZero, kDoubleZero, false) : makeKey(kBlank, QString(), false)});
    column({makeKey(QStringLiteral("2"), QStringLiteral("2"), false),
            makeKey(QStringLiteral("5"), QStringLiteral("5"), false),
            makeKey(QStringLiteral("8"), QStringLiteral("8"), false),
            makeKey(QStringLiteral("0"), QStringLiteral("0"), false)});
    // The point key gets a holder of its own so that setLimits() can swap the key without touching
    // the column around it.
    _pointSlot = new QWidget(this);
    _pointSlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* pointLayout = new QVBoxLayout(_pointSlot);
    pointLayout->setContentsMargins(0, 0, 0, 0);
    column({makeKey(QStringLiteral("3"), QStringLiteral("3"), false),
            makeKey(QStringLiteral("6"), QStringLiteral("6"), false),
            makeKey(QStringLiteral("9"), QStringLiteral("9"), false), _pointSlot});
    const QString okText = _options.okButtonText && !_options.okButtonText->isEmpty()
        ? *_options.okButtonText
        : Messages::text(QStringLiteral("str_queding"));
    // The confirm key spans the three rows beside it. With number keys 100 units high and gaps of
    // 10, delete gets 100 and confirm 320, which is three keys and two gaps.
    column({makeKey(kDelete, QString(), false), makeKey(kOk, okText, true)}, {10, 32});
    SizeAdapter::bind(this, [row] { row->setSpacing(SizeAdapter::w(20)); });
    // Puts the first key into the point slot, so it has to run after the slot and its layout
    // exist.
    setLimits(_maxDecimalPoint, _options.integerPoint);
}

void NumberKeyBoardWidget::setLimits(int maxDecimalPoint, std::optional<int> integerPoint)
{
    // Only later keys are held to the new limits; text already in the controller is not shortened.
    _maxDecimalPoint = maxDecimalPoint;
    _options.integerPoint = integerPoint;
    // Without decimals the point key is drawn blank and acts as the blank key.
    QLayout* layout = _pointSlot->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(maxDecimalPoint != 0 ? makeKey(kPoint, kPoint, false) : makeKey(kBlank, QString(), false));
}

QWidget* NumberKeyBoardWidget::keyWidget(const QString& value) const
{
    return findChild<QWidget*>(QStringLiteral("key_") + (value.isEmpty() ? QStringLiteral("blank") : value));
}

void NumberKeyBoardWidget::onButtonClicked(const QString& value)
{
    if (!_controller)
        return;
    std::optional<QString>& source = _controller->dataSource;
    // Read before the flag is cleared below. Confirm leaves the flag alone, while delete clears it
    // and so edits the pre-filled value: "12" becomes "1", whereas the key 5 would give "5".
    const bool replace = _controller->replaceOnNextKey && value != kOk;
    if (value != kOk)
        _controller->replaceOnNextKey = false;
    if (value == kDelete) {
        if (!source || source->isEmpty())
            return;
        // Removes one character, the point included: "0." becomes "0", then an empty text, which
        // is still reported. Delete on an empty text reports nothing.
        source->chop(1);
        if (_onChanged)
            _onChanged(*source);
        return;
    }
    if (value == kOk) {
        if (_onOk)
            _onOk();
        return;
    }
    // Runs before the key is judged, so the host hears of blank and refused keys too.
    if (_options.dataChangeBefore)
        _options.dataChangeBefore();
    // typed() takes the first digit on an empty text without looking at the integer limit, so a
    // limit of zero has to be refused here. An absent limit does not equal 0 and passes.
    if (value.isEmpty() || _options.integerPoint == 0)
        return;
    if (replace)
        source = QString();
    // "00" is two zeros in a row: refused on an empty text, and the second one only where it
    // still fits the limits.
    const bool twoZeros = value == kDoubleZero;
    std::optional<QString> text = typed(source, twoZeros ? QStringLiteral("0") : value);
    if (!text || (twoZeros && (!source || source->isEmpty())))
        return;
    // If the second zero is refused, the first one stays: with three integer digits allowed, "12"
    // and "00" give "120".
    if (twoZeros)
        text = typed(text, QStringLiteral("0")).value_or(*text);
    source = text;
    if (_onChanged)
        _onChanged(*source);
}

// Works on a copy and leaves the controller alone, so the caller can drop a refused key or apply
// two zeros in turn.
std::optional<QString> NumberKeyBoardWidget::typed(const std::optional<QString>& source, const QString& key) const
{
    const bool isPoint = key == kPoint;
    // A leading point starts a fraction: ". 8 5 0" is 0.850, never 850.
    if (!source || source->isEmpty())
        return !isPoint             ? std::optional<QString>(key)
            : _maxDecimalPoint != 0 ? std::optional<QString>(QStringLiteral("0") + kPoint)
                                    : std::nullopt;
    QString text = *source;
    const qsizetype point = text.indexOf(kPoint);
    // The integer limit counts only while there is no point, and the point itself is exempt: with
    // a limit of 7, "1234567" refuses an 8 but takes the point, after which decimals may follow.
    if (point < 0 && _options.integerPoint && text.size() >= *_options.integerPoint && !isPoint)
        return std::nullopt;
    if ((_maxDecimalPoint == 0 || point >= 0) && isPoint)
        return std::nullopt;
    // The key is added first and any excess cut afterwards: with two decimals, "1.25" and 7 make
    // "1.257", whose three decimals are cut back to "1.25".
    text += key;
    // A digit past the decimal limit has no effect, but is still reported.
    if (_maxDecimalPoint != 0 && point >= 0 && text.size() - point - 1 > _maxDecimalPoint)
        text = text.left(point + 1 + _maxDecimalPoint);
    return text;
}

#include "moc_NumberKeyBoardWidget.cpp"

#include "moc_NumberKeyBoardController.cpp"
