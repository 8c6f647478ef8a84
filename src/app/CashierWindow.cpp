#include "app/CashierWindow.h"

#include "app/App.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/base/CommonLoading.h"
#include "routes/base/ToastMan.h"
#include "routes/base/OverlaySlot.h"
#include "widgets/SizeAdapter.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

CashierWindow::CashierWindow(QWidget* parent) : CashierWindow(App::defaultPages(), parent) { }

CashierWindow::CashierWindow(App::Pages pages, QWidget* parent) : QWidget(parent)
{
    // The title is fixed in the language the window starts in.
    setWindowTitle(Messages::text(QStringLiteral("str_korvaneshouyin")));
    setMinimumSize(960, 540);
    resize(1440, 810);
    SizeAdapter::setDesignSize(QSizeF(1920, 1080));
    SizeAdapter::track(this);
    OverlaySlot::setPrimaryWindow(this);
    // The HTTP client takes a failed request's loading overlay down (a toast stays) and
    // shows its short messages through the window's overlay slot.
    HttpManager::setLoadingDismisser([] { CommonLoading::dismissLoading(); });
    HttpManager::setToastPresenter([](const QString& text) { ToastMan::show(text); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _app = new App(std::move(pages), this);
    layout->addWidget(_app);
    setFocusProxy(_app);
}

CashierWindow::Placement CashierWindow::placementOn(const QRect& available)
{
    const QSize preferred(1440, 810);
    // Room for a window manager's title bar and borders around the preferred size.
    const QSize frame(16, 48);
    if (available.width() >= preferred.width() + frame.width()
        && available.height() >= preferred.height() + frame.height()) {
        QRect centred(QPoint(), preferred);
        centred.moveCenter(available.center());
        return {centred, false};
    }
    return {available, true};
}

void CashierWindow::showCentred()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const Placement place = placementOn(screen->availableGeometry());
        setMinimumSize(QSize(960, 540).boundedTo(place.geometry.size()));
        setGeometry(place.geometry);
        if (place.maximized)
            showMaximized();
        else
            show();
    } else {
        show();
    }
    raise();
    activateWindow();
    _app->setFocus();
}

void CashierWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the window itself (nothing focused) still mean back.
    if (event->key() == Qt::Key_Escape && _app->navigator()->handlesSystemBack()) {
        _app->navigator()->maybePop();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "moc_CashierWindow.cpp"
