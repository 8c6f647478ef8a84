#include "widgets/input/FocusNode.h"

#include <QApplication>

FocusNode::FocusNode(QObject* parent)
    : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) { recheck(); });
}

void FocusNode::attach(QWidget* target)
{
    _target = target;
    if (_pendingRequest && _target) {
        _pendingRequest = false;
        _target->setFocus(Qt::OtherFocusReason);
    }
    recheck();
}

void FocusNode::detachSilently(QWidget* target)
{
    if (_target != target)
        return;
    _target = nullptr;
    _hasFocus = false;
}

bool FocusNode::hasFocus() const
{
    if (!_target)
        return false;
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == _target || _target->isAncestorOf(focused));
}

void FocusNode::requestFocus()
{
    if (!_target) {
        _pendingRequest = true;
        return;
    }
    _target->setFocus(Qt::OtherFocusReason);
    recheck();
}

void FocusNode::unfocus()
{
    _pendingRequest = false;
    if (hasFocus())
        QApplication::focusWidget()->clearFocus();
    recheck();
}

void FocusNode::recheck()
{
    const bool now = hasFocus();
    if (now == _hasFocus)
        return;
    _hasFocus = now;
    emit focusChanged(now);
}
