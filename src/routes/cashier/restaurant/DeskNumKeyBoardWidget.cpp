/*
 * Edits a table's diner count, kept as text, and hands it to a callback on confirmation. The
 * digit, DEL, plus and minus buttons all go through press(), which lets the static pressKey work
 * out the next text and then redraws and emits dinerTextChanged. confirm() lets refusal() judge
 * the text first, and a tap below the keys leaves without calling back. Both ways out clear the
 * current cart's keypad flag and pop the navigator.
 */
#include "routes/cashier/restaurant/DeskNumKeyBoardWidget.h"

#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kDinerPopNavigatorId = 7006;
const QColor kGrey(0xFFCCCCCC);
const QColor kKeyGround(0xFFF5F6F8);

QLabel* centred(const QString& text, double size, const QColor& colour, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    // Taps on the text fall through to the button that carries it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    SizeAdapter::bindTextSize(l, size);
    return l;
}

// value is written even on failure, when toInt gives 0, so it counts only if the result is true.
bool isNumber(const QString& text, int* value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

} // namespace

DeskNumKeyBoardWidget::DeskNumKeyBoardWidget(int initialCount, std::function<void(const QString&)> onConfirm,
                                             QWidget* parent)
    : QWidget(parent)
    , _dinerText(QString::number(initialCount))
    , _onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("dinerKeypad"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildKeys());
    // The rest of the layer stays transparent; its taps close the keypad.
    column->addStretch(1);
    // Must follow buildHeader(), which creates the _text and _minus labels that redraw() writes
    // to.
    redraw();
}

// Depends on nothing but its arguments, and returns the text unchanged for a key it does not know
// or cannot apply.
QString DeskNumKeyBoardWidget::pressKey(const QString& text, const QString& key)
{
    int value = 0;
    if (key == QLatin1String("DEL"))
        return text.isEmpty() ? text : text.chopped(1);
    // An empty text counts as 0 and becomes "1". The two-digit limit does not hold here: "99"
    // becomes "100".
    if (key == QLatin1String("+"))
        return QString::number((isNumber(text, &value) ? value : 0) + 1);
    // Stops at 0, and leaves an empty text empty.
    if (key == QLatin1String("-"))
        return isNumber(text, &value) && value != 0 ? QString::number(value - 1) : text;
    if (key.size() != 1 || !key.front().isDigit())
        return text;
    // Two digits at most.
    return text.size() < 2 ? text + key : text;
}

// Returns the key of a message for Messages::text, not the message itself; an empty result means
// that the text is accepted.
QString DeskNumKeyBoardWidget::refusal(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("str_desk_dinner_number_null_hint");
    int value = 0;
    // The number is compared, not the text, so "00" is refused like "0".
    if (isNumber(text, &value) && value == 0)
        return QStringLiteral("str_desk_dinner_number_is_zero_hint");
    return {};
}

void DeskNumKeyBoardWidget::press(const QString& key)
{
    // The count shown first is a default: the first digit starts a new count.
    const bool replace = _replaceOnNextKey && key.size() == 1 && key.front().isDigit();
    // Any key ends the default, not just a digit. With 4 shown, "7" gives "7", but "+" and then
    // "7" gives "57".
    _replaceOnNextKey = false;
    const QString next = pressKey(replace ? QString() : _dinerText, key);
    // A third digit or a minus at 0 changes nothing, so no signal is sent. A first digit equal to
    // the default ends here too, but the next one is then added to it: "4", "2" gives "42".
    if (next == _dinerText)
        return;
    _dinerText = next;
    redraw();
    emit dinerTextChanged(_dinerText);
}

void DeskNumKeyBoardWidget::confirm()
{
    const QString refused = refusal(_dinerText);
    if (!refused.isEmpty()) {
        // The keypad stays open with its text, so the count can be corrected.
        ToastMan::show(Messages::text(refused), this);
        return;
    }
    // Copied to locals because the members may be gone once leave() has popped the route; the
    // callback then runs on the copies.
    const QString text = _dinerText;
    const auto onConfirm = _onConfirm;
    leave(); // this keypad goes with its route
    if (onConfirm)
        onConfirm(text);
}

void DeskNumKeyBoardWidget::close()
{
    leave();
}

// Without a current cart there is no flag to clear, but the keypad is popped all the same.
void DeskNumKeyBoardWidget::leave()
{
    if (DeskShopCartController* cart = DeskShopCartController::current())
        cart->setShowDinerKeyBoard(false);
    PaneNavigator::popIn(this, kDinerPopNavigatorId);
}

void DeskNumKeyBoardWidget::mousePressEvent(QMouseEvent* event)
{
    // Only taps that hit none of the keypad's buttons arrive here.
    event->accept();
    // Other buttons are swallowed without closing the keypad.
    if (event->button() == Qt::LeftButton)
        close();
}

QWidget* DeskNumKeyBoardWidget::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("dinerKeypadHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#dinerKeypadHeader { background: white; }"));
    SizeAdapter::bindFixedHeight(header, 136);
    auto* row = new QHBoxLayout(header);
    SizeAdapter::bind(row, [row] { row->setContentsMargins(SizeAdapter::w(32), 0, SizeAdapter::w(32), 0); });
    auto* title = centred(Messages::text(QStringLiteral("str_jiucanrenshu")), 24, QColor(Theme::textDark), header);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(title, 1);

    auto* stepper = new QWidget(header);
    // Two buttons of 56 leave 240 - 112 = 128 for the count between them.
    SizeAdapter::bindFixedSize(stepper, 240, 56);
    auto* steps = new QHBoxLayout(stepper);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    // press() gets the plain hyphen that pressKey compares with, while the label below shows a
    // true minus sign. With that sign as the key, the button would do nothing.
    auto* minus = new TapArea([this] { press(QStringLiteral("-")); }, stepper);
    minus->setObjectName(QStringLiteral("dinerKeypadMinus"));
    SizeAdapter::bindFixedSize(minus, 56, 56);
    minus->setFill(kKeyGround);
    _minus = centred(QStringLiteral("−"), 32, QColor(Theme::textDark), minus);
    (new QHBoxLayout(minus))->addWidget(_minus);
    minus->layout()->setContentsMargins(0, 0, 0, 0);
    steps->addWidget(minus);
    _text = centred(QString(), 28, QColor(Theme::textDark), stepper);
    _text->setObjectName(QStringLiteral("dinerKeypadText"));
    steps->addWidget(_text, 1);
    auto* plus = new TapArea([this] { press(QStringLiteral("+")); }, stepper);
    plus->setObjectName(QStringLiteral("dinerKeypadPlus"));
    SizeAdapter::bindFixedSize(plus, 56, 56);
    plus->setFill(kKeyGround);
    (new QHBoxLayout(plus))->addWidget(centred(QStringLiteral("+"), 32, QColor(Theme::textDark), plus));
    plus->layout()->setContentsMargins(0, 0, 0, 0);
    steps->addWidget(plus);
    row->addWidget(stepper);
    return header;
}

// The button has no parent until the caller adds it to the grid. It is always a TapArea, which
// buildKeys relies on when it casts the confirm key.
QWidget* DeskNumKeyBoardWidget::key(const QString& name, const QString& text, std::function<void()> onTap)
{
    auto* k = new TapArea(std::move(onTap));
    k->setObjectName(name);
    k->setFill(kKeyGround);
    auto* layout = new QHBoxLayout(k);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(centred(text, 32, QColor(Theme::textDark), k));
    return k;
}

QWidget* DeskNumKeyBoardWidget::buildKeys()
{
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("dinerKeypadKeys"));
    block->setAttribute(Qt::WA_StyledBackground);
    block->setStyleSheet(QStringLiteral("QWidget#dinerKeypadKeys { background: white; }"));
    SizeAdapter::bindFixedHeight(block, 474);
    auto* grid = new QGridLayout(block);
    SizeAdapter::bind(grid, [grid] {
        const int gap = SizeAdapter::w(8);
        grid->setContentsMargins(gap * 2, gap, gap * 2, gap * 2);
        grid->setSpacing(gap);
    });
    // These names are passed to press() as they stand, so they must be ones pressKey knows; an
    // empty name marks the blank key.
    const char* keys[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"", "0", "DEL"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const QString name = QString::fromLatin1(keys[r][c]);
            if (name.isEmpty()) {
                // The blank key does nothing, and keeps the layer's tap from closing.
                grid->addWidget(key(QStringLiteral("dinerKeyBlank"), QString(), [] {}), r, c);
                continue;
            }
            // Only the label differs for DEL; the object name and the key sent keep the word.
            const QString shown = name == QLatin1String("DEL") ? QStringLiteral("⌫") : name;
            grid->addWidget(key(QStringLiteral("dinerKey_") + name, shown, [this, name] { press(name); }), r, c);
        }
    QWidget* ok = key(QStringLiteral("dinerKeyConfirm"), QString(), [this] { confirm(); });
    static_cast<TapArea*>(ok)->setFill(QColor(Theme::warning));
    auto* okText = centred(Messages::text(QStringLiteral("str_queding")), 28, Qt::white, ok);
    delete ok->layout()->takeAt(0)->widget();
    ok->layout()->addWidget(okText);
    // The confirm key fills the fourth column over all four rows, and the equal stretch below
    // makes it as wide as a digit key.
    grid->addWidget(ok, 0, 3, 4, 1);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    return block;
}

void DeskNumKeyBoardWidget::redraw()
{
    _text->setText(_dinerText);
    // Grey shows that there is nothing to take away. The button still takes taps, but pressKey
    // leaves an empty text or "0" unchanged.
    const bool dark = !_dinerText.isEmpty() && _dinerText != QLatin1String("0");
    _minus->setStyleSheet(QStringLiteral("color: %1;").arg((dark ? QColor(Theme::textDark) : kGrey).name()));
}

#include "moc_DeskNumKeyBoardWidget.cpp"
