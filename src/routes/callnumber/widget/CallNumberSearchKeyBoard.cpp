/*
 * Builds the number keypad and keeps the typed text. A tap on a key runs onKey(), which edits
 * _text and calls redraw() to bring the display in line; the confirm button passes _text to the
 * callback and leaves it as it is. _text is optional, and none differs from empty: it is none
 * until the first digit, but empty once typed digits have all been deleted. The display treats
 * both alike and shows the hint, while the callback can tell them apart.
 */
#include "routes/callnumber/widget/CallNumberSearchKeyBoard.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/ButtonSheet.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb kKeypadAccent = 0xFF5D6CF0;
// One constant serves as the grid label, the choice of the icon and the test in onKey(), so the
// three can't drift apart.
const QString kDeleteKey = QStringLiteral("DEL");

} // namespace

CallNumberSearchKeyBoard::CallNumberSearchKeyBoard(ConfirmCallback onConfirm, QWidget* parent)
    : QWidget(parent)
    , _onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("callNumberKeyboard"));
    auto* column = new QVBoxLayout(this);
    const int pad = SizeAdapter::w(20);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(SizeAdapter::w(16));
    _display = new QLabel(this);
    _display->setObjectName(QStringLiteral("callKeyboardDisplay"));
    _display->setWordWrap(true);
    SizeAdapter::bindFixedHeight(_display, 115);
    column->addWidget(_display);
    auto* keys = new QGridLayout;
    keys->setSpacing(0);
    const QStringList labels{QStringLiteral("1"), QStringLiteral("2"),  QStringLiteral("3"), QStringLiteral("4"),
                             QStringLiteral("5"), QStringLiteral("6"),  QStringLiteral("7"), QStringLiteral("8"),
                             QStringLiteral("9"), QStringLiteral("00"), QStringLiteral("0"), kDeleteKey};
    // Three keys to a row, filled in list order: "00" at index 9 opens the fourth row (9 / 3 = 3,
    // 9 % 3 = 0) and DEL at index 11 ends it.
    for (int i = 0; i < labels.size(); ++i)
        keys->addWidget(buildKeyWidget(labels[i]), i / 3, i % 3);
    column->addLayout(keys);
    column->addStretch(1);
    auto* ok = new QPushButton(Messages::text(QStringLiteral("str_queding")), this);
    ok->setObjectName(QStringLiteral("callKeyboardConfirm"));
    SizeAdapter::bindFixedHeight(ok, 97);
    ok->setStyleSheet(Theme::filledButtonSheet(kKeypadAccent, SizeAdapter::w(10), SizeAdapter::w(30)));
    connect(ok, &QPushButton::clicked, this, &CallNumberSearchKeyBoard::confirm);
    column->addWidget(ok);
    // The display's sizes live in its style sheet: drawn again when the window resizes.
    SizeAdapter::bind(_display, [this] { redraw(); });
}

QWidget* CallNumberSearchKeyBoard::buildKeyWidget(const QString& label)
{
    auto* key = new TapArea([this, label] { onKey(label); }, this);
    key->setObjectName(QStringLiteral("callKey_") + label);
    SizeAdapter::bindFixedHeight(key, 115);
    key->setRightBorder(QColor(0xFFEEEEEE));
    key->setBottomBorder(QColor(0xFFEEEEEE));
    auto* layout = new QVBoxLayout(key);
    layout->setContentsMargins(0, 0, 0, 0);
    if (label == kDeleteKey) {
        auto* icon
            = new AssetIconWidget(QStringLiteral("images/icon_call_number_delete.png"), 44, std::nullopt, {}, key);
        // Without this the icon would take the mouse events itself, and a tap on it would not
        // reach the key around it; the digit label below needs the same.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(icon, 0, Qt::AlignCenter);
    } else {
        auto* text = new QLabel(label, key);
        text->setAlignment(Qt::AlignCenter);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->setStyleSheet(Theme::textSheet(Theme::textDark, SizeAdapter::w(36)));
        layout->addWidget(text);
    }
    return key;
}

void CallNumberSearchKeyBoard::onKey(const QString& label)
{
    if (label == kDeleteKey) {
        // The guard leaves a text that was never typed as none. One character goes per tap,
        // although "00" adds two: 5 then "00" gives "500", and DEL makes it "50".
        if (_text && !_text->isEmpty())
            _text->chop(1);
    } else {
        // The first key turns none into a text; a leading zero is kept, since this is text and not
        // a number.
        _text = _text.value_or(QString()) + label;
    }
    redraw();
}

void CallNumberSearchKeyBoard::confirm()
{
    // The text is passed on unchecked, so the callback must handle none and empty.
    if (_onConfirm)
        _onConfirm(_text);
}

void CallNumberSearchKeyBoard::redraw()
{
    // The hint is drawn grey at size 24 and typed digits dark at size 40, so the style sheet is
    // set again with each change of the text.
    const bool empty = !_text || _text->isEmpty();
    _display->setText(empty ? Messages::text(QStringLiteral("str_call_number_order_search_hint")) : *_text);
    _display->setProperty("hint", empty);
    _display->setStyleSheet(QStringLiteral("QLabel { border: 2px solid %1; border-radius: %2px; color: %3; "
                                           "font-size: %4px; padding: 0 %5px; }")
                                .arg(Theme::css(kKeypadAccent))
                                .arg(SizeAdapter::w(10))
                                .arg(Theme::css(empty ? Theme::hintGrey : Theme::textDark))
                                .arg(SizeAdapter::w(empty ? 24 : 40))
                                .arg(SizeAdapter::w(16)));
}

#include "moc_CallNumberSearchKeyBoard.cpp"
