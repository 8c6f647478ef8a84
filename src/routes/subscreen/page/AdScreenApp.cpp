/*
 * Builds the display's window around one navigator and places it on a screen. The constructor
 * sizes the design and the window by the stored orientation and pushes the home page;
 * showOnScreen() must follow to choose the screen and show the window. The placement it records
 * decides whether a removed screen leads to screenLost().
 */
#include "routes/subscreen/widget/SubScreenBlocks.h"
#include "routes/subscreen/page/AdScreenApp.h"

#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/subscreen/page/AdScreenMainPage.h"
#include "utils/SpUtil.h"
#include "widgets/SizeAdapter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

AdScreenApp::AdScreenApp(QWidget* parent) : QWidget(parent), _navigator(new Navigator(this))
{
    setObjectName(QStringLiteral("AdScreenApp"));
    subscreenblocks::initImages();
    setWindowTitle(Messages::text(QStringLiteral("str_korvaneshouyin")));
    connect(&Messages::instance(), &Messages::localeChanged, this,
            [this] { setWindowTitle(Messages::text(QStringLiteral("str_korvaneshouyin"))); });
    // The scanner types into the active window, which must stay the cashier's.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // A missing value counts as 0, landscape. It is read only here, so a value stored later waits
    // for the next window.
    _portrait = SpUtil::getInt(PrefKeys::subScreenUiDirection).value_or(0) != 0;
    SizeAdapter::setDesignSize(_portrait ? QSizeF(1080, 1920) : QSizeF(1920, 1080));
    resize(_portrait ? QSize(405, 720) : QSize(720, 405));
    SizeAdapter::track(this);
    OverlaySlot::setPrimaryWindow(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_navigator);
    _navigator->push(new AdScreenMainPage, QStringLiteral("/"));
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) {
        // _covered empties itself if the screen object is already destroyed, so an empty pointer
        // counts as the loss too; a plain window ignores removals.
        if (_placement.fullScreen && (screen == _covered || !_covered))
            emit screenLost();
    });
}

void AdScreenApp::showOnScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Two screens with the primary at index 0 give full screen on index 1; a single screen gives
    // the plain window and index -1.
    _placement = SubScreenPlacement::of(int(screens.size()), int(screens.indexOf(QGuiApplication::primaryScreen())));
    if (_placement.fullScreen) {
        _covered = screens[_placement.screenIndex];
        setGeometry(_covered->geometry());
        showFullScreen();
        // The native handle is sure to exist only after showing; the geometry is set again once
        // the handle has its screen.
        if (QWindow* handle = windowHandle())
            handle->setScreen(_covered);
        setGeometry(_covered->geometry());
        return;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // With an available area 1920 wide starting at 0, the 720-wide window gets its left edge
        // at 1200.
        QRect frame(QPoint(), size());
        frame.moveTopRight(screen->availableGeometry().topRight());
        move(frame.topLeft());
    }
    show();
}

#include "moc_AdScreenApp.cpp"
