/*
 * Builds a card with a message over a row of buttons and centres it in a widget that also receives
 * the taps beside the card. Each button calls press() with its position, which pops the route with
 * that position as the result and then runs the callback. Taps outside the card reach
 * mousePressEvent() of the dialog, which pops the route only when the caller allowed it.
 */
#include "routes/base/dialog/ShowAlertDialog.h"

#include "routes/base/Navigator.h"
#include "routes/base/TapArea.h"
#include "widgets/CommonText.h"
#include "widgets/CustomSimpleCardWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Accepts presses and releases on the card itself. An ignored mouse event goes on to the parent
// widget, where ShowAlertDialog would take it for a tap outside the card.
class AlertCard : public CustomSimpleCardWidget {
public:
    using CustomSimpleCardWidget::CustomSimpleCardWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

class Line : public QWidget {
public:
    explicit Line(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xFFE7E8ED)); }
};

} // namespace

ShowAlertDialog::ShowAlertDialog(const QString& content, std::function<void(int)> onClick,
                                 const QStringList& buttonTexts, std::optional<bool> dismissOnTapOutside,
                                 QWidget* parent)
    : QWidget(parent)
    , _onClick(std::move(onClick))
    , _dismissOnTapOutside(dismissOnTapOutside.value_or(false))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* box = new QWidget;
    SizeAdapter::bindFixedWidth(box, 500);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* message = new QWidget(box);
    auto* messageLayout = new QVBoxLayout(message);
    SizeAdapter::bind(message, [messageLayout] {
        messageLayout->setContentsMargins(SizeAdapter::w(40), SizeAdapter::w(60), SizeAdapter::w(40),
                                          SizeAdapter::w(60));
    });
    CommonTextOptions contentOptions;
    contentOptions.maxLines = std::nullopt;
    contentOptions.textAlign = Qt::AlignCenter;
    messageLayout->addWidget(CommonText::of(content, 26, QColor(0xFF333333), contentOptions, message));
    column->addWidget(message);
    column->addWidget(new Line(box));

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (const QString& text : buttonTexts) {
        // indexOf finds the first match, so equal texts share a position: with "A", "B", "A" the
        // third button reports 0.
        const int position = int(buttonTexts.indexOf(text));
        QPointer<ShowAlertDialog> self(this);
        auto* cell = new TapArea(
            [self, position] {
                if (self)
                    self->press(position);
            },
            box);
        cell->setRightBorder(QColor(0xFFE7E8ED), 1);
        SizeAdapter::bindFixedHeight(cell, 90);
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        CommonTextOptions options;
        options.textAlign = Qt::AlignCenter;
        auto* label
            = CommonText::of(text, 24, position == 1 ? QColor(Theme::primary) : QColor(0xFF999999), options, cell);
        // The label lets the mouse through, so a tap on the words lands on the cell.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        cellLayout->addWidget(label);
        row->addWidget(cell, 1);
        _buttons.append(cell);
    }
    column->addLayout(row);

    auto* card = new AlertCard(box, this);
    card->setRadius(20);
    card->setColor(Qt::white);
    _card = card;

    // Equal stretches on all four sides keep the card centred; the space they fill is the outside
    // area.
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(card);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);
}

void ShowAlertDialog::press(int position)
{
    // The callback is copied before the pop, so calling it afterwards needs no member of a dialog
    // that may be closing.
    auto onClick = _onClick;
    if (Navigator* nav = Navigator::of(this))
        nav->pop(position);
    if (onClick)
        onClick(position);
}

void ShowAlertDialog::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (_dismissOnTapOutside && event->button() == Qt::LeftButton) {
        // The result 0 equals that of the first button, but onClick is not called here, so only a
        // button press reaches the callback.
        if (Navigator* nav = Navigator::of(this))
            nav->pop(0);
    }
}

#include "moc_ShowAlertDialog.cpp"
