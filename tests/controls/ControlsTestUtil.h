#pragma once
// A shown, active top-level window for widget tests, and key helpers that go through the
// focus widget the way real keyboard input does.
#include "support/TestUtil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace controlstest {

struct Window {
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    QVBoxLayout* layout = new QVBoxLayout(widget.get());

    explicit Window(QSize size = {1920, 1080}) { widget->resize(size); }

    template <class W>
    W* add(W* child)
    {
        layout->addWidget(child);
        return child;
    }

    bool showActive()
    {
        widget->show();
        QApplication::setActiveWindow(widget.get());
        return QTest::qWaitForWindowActive(widget.get(), 5000 * testutil::patience());
    }
};

inline QWidget* focusTarget(QWidget* fallback)
{
    QWidget* f = QApplication::focusWidget();
    return f ? f : fallback;
}

// One key-down and key-up per character; '\n' is the main Enter, '\b' Backspace.
inline void typeKeys(QWidget* fallback, const QString& keys)
{
    for (const QChar ch : keys) {
        QWidget* target = focusTarget(fallback);
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(target, Qt::Key_Return);
        else if (ch == QLatin1Char('\b'))
            QTest::keyClick(target, Qt::Key_Backspace);
        else
            QTest::keyClick(target, ch.toLatin1());
    }
}

// A click delivered where a real one would land: on the deepest widget under the point.
inline void clickAt(QWidget* top, QPoint pos)
{
    QWidget* target = top->childAt(pos);
    if (!target)
        target = top;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(top, pos));
}

} // namespace controlstest
