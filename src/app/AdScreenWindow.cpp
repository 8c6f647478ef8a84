/*
 * Sets up a window that one navigator fills, starting on a plain placeholder page. The orientation
 * setting is read only in the constructor, so a later change does not reach a window already
 * built. The constructor does not show the window; showCentred places it first and then shows it.
 */
#include "app/AdScreenWindow.h"

#include "app/PlaceholderPage.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "utils/SpUtil.h"
#include "widgets/SizeAdapter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

AdScreenWindow::AdScreenWindow(QWidget* parent) : QWidget(parent), _navigator(new Navigator(this))
{
    setWindowTitle(Messages::text(QStringLiteral("str_korvaneshouyin")));
    const bool portrait = SpUtil::getInt(PrefKeys::subScreenUiDirection).value_or(0) != 0;
    SizeAdapter::setDesignSize(portrait ? QSizeF(1080, 1920) : QSizeF(1920, 1080));
    // Both orientations open at 0.75 of the design size: 1440 / 1920 and 810 / 1080.
    resize(portrait ? QSize(810, 1440) : QSize(1440, 810));
    SizeAdapter::track(this);
    OverlaySlot::setPrimaryWindow(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_navigator);
    _navigator->setHandlesSystemBack(true);
    _navigator->push(new PlaceholderPage(QColor(0xFF232433)), QStringLiteral("/"));
}

void AdScreenWindow::showCentred()
{
    // Without a primary screen the window is still shown, just not moved.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

#include "moc_AdScreenWindow.cpp"
