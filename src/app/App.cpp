/*
 * Wires the root navigator, palette and language together, then opens the home page. The
 * constructor does this in order: observer and named route first, stored language next, home page
 * last, so the first page already meets all of them. Later language changes come back through
 * applyLanguage, which adds or removes the Chinese edit labels.
 */
#include "app/App.h"

#include "app/ChineseControlLabels.h"
#include "languagepack/LanguageManager.h"
#include "languagepack/Messages.h"
#include "routes/base/OverlaySlot.h"
#include "routes/account/SplashPage.h"
#include "routes/base/RouteObserver.h"
#include "routes/main/MainPage.h"

#include <QApplication>
#include <QVBoxLayout>

App::Pages App::defaultPages()
{
    return {[] { return new SplashPage; }, [] { return new MainPage; }};
}

App::App(QWidget* parent) : App(defaultPages(), parent) { }

App::App(Pages pages, QWidget* parent)
    : QWidget(parent)
    , _navigator(new Navigator(this))
    , _swatch(MaterialColorUtil::createMaterialColor())
    , _labels(new ChineseControlLabels(this))
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Highlight, _swatch.primary);
    palette.setColor(QPalette::Link, _swatch.primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_navigator);
    setFocusProxy(_navigator);

    _navigator->setHandlesSystemBack(true);
    _navigator->addObserver(routeObserver());
    std::map<QString, Navigator::PageBuilder> named;
    // An empty builder falls back to the default page, so callers may fill in only one of the two.
    named[QStringLiteral("/main")] = pages.main ? pages.main : defaultPages().main;
    _navigator->setNamedRoutes(std::move(named));

    // The stored language replaces the device locale when there is one.
    if (const auto locale = LanguageManager::getLocale())
        Messages::setLocale(*locale);
    // The stored locale was set before the connection below exists, so the labels need this first
    // call.
    applyLanguage();
    connect(&Messages::instance(), &Messages::localeChanged, this, &App::applyLanguage);

    _navigator->push(pages.home ? pages.home() : defaultPages().home(), QStringLiteral("/"));
}

App::~App()
{
    // The translator is a child of this widget, so it leaves the application's list before it is
    // deleted.
    if (_labelsInstalled)
        QCoreApplication::removeTranslator(_labels);
}

RouteObserver* App::routeObserver()
{
    return RouteObserver::appRouteObserver();
}

void App::applyLanguage()
{
    const bool chinese = ChineseControlLabels::isSupported(Messages::locale());
    // The flag takes the result of the install, so a failed one is tried again at the next locale
    // change.
    if (chinese && !_labelsInstalled)
        _labelsInstalled = QCoreApplication::installTranslator(_labels);
    else if (!chinese && _labelsInstalled) {
        QCoreApplication::removeTranslator(_labels);
        _labelsInstalled = false;
    }
}

#include "moc_App.cpp"
