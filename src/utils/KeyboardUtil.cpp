/*
 * Hides the on-screen keyboard through Qt's input method, doing nothing when there is none.
 */
#include "utils/KeyboardUtil.h"

#include <QGuiApplication>
#include <QInputMethod>

void KeyboardUtil::hide()
{
    if (auto* im = QGuiApplication::inputMethod())
        im->hide();
}
