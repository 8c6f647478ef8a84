#include "routes/cashier/settlement/SettleKeyField.h"

#include <QMouseEvent>

SettleKeyField::SettleKeyField(SettleTextFieldController* controller, QWidget* parent)
    : QWidget(parent)
    , _controller(controller)
{
    setFocusPolicy(Qt::NoFocus);
}

SettleKeyField::~SettleKeyField()
{
    if (_controller)
        _controller->focusNode()->detachSilently(this);
}

void SettleKeyField::follow()
{
    if (_controller) {
        _controller->focusNode()->attach(this);
        connect(_controller, &SettleTextFieldController::textChanged, this, [this] { redraw(); });
        connect(_controller, &SettleTextFieldController::hasFocusChanged, this, [this] { redraw(); });
    }
    redraw();
}

void SettleKeyField::mousePressEvent(QMouseEvent* event)
{
    if (takesTaps() && _controller) {
        // Tapped again while it has the focus: the next key types a new figure, as after the
        // first tap, rather than going on from the one shown.
        if (_controller->hasFocus() && _controller->focusedFirstInputCleanOldData())
            _controller->cleanOnNextInput = true;
        _controller->focusNode()->requestFocus();
    }
    event->accept();
}

#include "moc_SettleKeyField.cpp"
