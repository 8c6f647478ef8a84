#include "widgets/input/FocusNode.h"

#include <QApplication>

FocusNode::FocusNode(QObject* parent) : QObject(parent)
{
    // Told one turn later: focus also moves while a page is being torn down, and its
    // listeners must not run into a half-destroyed page. A node that is gone by then
    // (with its page) hears nothing.
    connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) { recheck(); }, Qt::QueuedConnection);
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
}

void FocusNode::unfocus()
{
    _pendingRequest = false;
    if (hasFocus())
        QApplication::focusWidget()->clearFocus();
}

void FocusNode::recheck()
{
    const bool now = hasFocus();
    if (now == _hasFocus)
        return;
    _hasFocus = now;
    emit focusChanged(now);
}

#include "moc_FocusNode.cpp"
