/*
 * Starts the services a logged-in session needs, publishes the shop controllers as the current
 * ones and withdraws them again in dispose(). Pause and resume are passed on to the home shell,
 * which this page creates as its content. Work that may end after the page is gone (the token
 * callbacks, the configuration query, the shop update) holds a QPointer to the page and checks it
 * before touching anything.
 */
#include "routes/main/MainPage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountRequests.h"
#include "routes/account/LoginPage.h"
#include "routes/base/Navigator.h"
#include "routes/base/PageFailure.h"
#include "routes/base/ToastMan.h"
#include "routes/common/GlobalController.h"
#include "routes/common/PettyCashService.h"
#include "routes/common/PushMessageManager.h"
#include "routes/common/TokenExpiredHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "routes/main/HomePage.h"
#include "utils/Clock.h"
#include "utils/MLog.h"

#include <QDateTime>

namespace {

// A function-local static is built on first use, so setExitAction() can replace the default at any
// time, whatever the order in which static objects are set up.
std::function<void(QWidget*)>& exitAction()
{
    static std::function<void(QWidget*)> action = [](QWidget* page) {
        if (QWidget* window = page->window())
            window->close();
    };
    return action;
}

} // namespace

MainPage::MainPage(QWidget* parent) : BaseNoTitlePage(parent) { }

MainPage::~MainPage() = default;

void MainPage::setExitAction(std::function<void(QWidget*)> action)
{
    exitAction() = std::move(action);
}

void MainPage::initState()
{
    BaseNoTitlePage::initState();
    _globalController = new GlobalController(this);
    _globalController->init();
    GlobalController::setCurrent(_globalController);
    _memberController = new MemberController(loadingProxy(), this);
    MemberController::setCurrent(_memberController);
    initTextToSpeech();
    initAccountTokenExpiredHandler();
    _deviceUnbindPushService = std::make_unique<DeviceUnbindPushService>();
    _deviceUnbindPushService->registerPushListener();
}

QWidget* MainPage::buildContentWidget()
{
    _homePage = new HomePage;
    return _homePage;
}

void MainPage::initTextToSpeech()
{
    SpeechTtsManager::_getInstance().initTts();
}

void MainPage::initAccountTokenExpiredHandler()
{
    QPointer<MainPage> self(this);
    _tokenExpiredHandler = new TokenExpiredHandler(
        loadingProxy(),
        [self] {
            if (!self)
                return;
            // The root navigator is looked up when the callback runs, not when it is created, and
            // nothing is pushed if there is none by then.
            if (Navigator* nav = Navigator::rootOf(self))
                nav->pushAndRemoveUntil(new LoginPage);
        },
        this);
    _unauthorizedSubscription = EventManager::instance().on<UnauthorizedEvent>([self](const UnauthorizedEvent&) {
        if (self && self->_tokenExpiredHandler)
            self->_tokenExpiredHandler->logout();
    });
}

void MainPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    QPointer<MainPage> self(this);
    // The petty-cash question waits for this callback, while the shop update below starts at once;
    // the two requests may finish in either order.
    _globalController->queryConfiguration(loadingProxy(), [self] {
        if (self)
            self->showPettyCashDialog();
    });
    updateUserCurrentShopId();
}

void MainPage::showPettyCashDialog()
{
    startDetached(PettyCashService::getInstance().showPettyCashDialog(this), this, QStringLiteral("pettyCash"));
}

void MainPage::updateUserCurrentShopId()
{
    showLoading();
    // The page comes in as a parameter and not as a capture: parameters are copied into the
    // coroutine frame, whereas captures live in the lambda object, which is gone when this
    // function returns and the request is still running.
    auto update = [](QPointer<MainPage> self) -> QCoro::Task<> {
        const RequestOutcome answer = co_await account::updateCurrentShop(Global::getShopId(), account::Style::Lenient);
        if (!self)
            co_return;
        // A failure marked silent ends like a success, with only the loading display taken away;
        // any other failure is shown on the page.
        if (answer.ok || answer.silent)
            self->hideLoading();
        else
            showPageFailure(self, answer.error);
    };
    startDetached(update(this), this, QStringLiteral("updateUserCurrentShopId"));
}

bool MainPage::onWillPop()
{
    const qint64 now = Clock::nowMs();
    // Presses at 10,000 and 12,499 ms are 2,499 apart and leave; at 10,000 and 12,500 they do not.
    // The time is stored on every press, so a press that comes too late counts as the first of a
    // new pair.
    const bool leave = now - _lastBackPress < kBackIntervalMs;
    _lastBackPress = now;
    if (!leave) {
        ToastMan::show(Messages::text(QStringLiteral("str_zdycfh")), this);
        return false;
    }
    // The main page is the root route: letting the back through closes the application.
    exitAction()(this);
    // False on both paths: the exit action does the leaving, and the route itself is not popped.
    return false;
}

void MainPage::onPause()
{
    BaseNoTitlePage::onPause();
    if (_homePage)
        _homePage->onPause();
}

void MainPage::onResume()
{
    BaseNoTitlePage::onResume();
    // Unlike a pause, a resume is held back until the shell has finished building.
    if (_homePage && _homePage->isBuildFinish())
        _homePage->onResume();
}

void MainPage::dispose()
{
    _unauthorizedSubscription.cancel();
    PushMessageManager::getInstance().removeAllListener();
    if (_deviceUnbindPushService)
        _deviceUnbindPushService->dispose();
    SpeechTtsManager::_getInstance().stop();
    // Cleared only while it is still this page's own controller, so a main page that has already
    // registered a newer one keeps it. The same holds for the member controller below.
    if (GlobalController::current() == _globalController)
        GlobalController::setCurrent(nullptr);
    if (MemberController::current() == _memberController)
        MemberController::setCurrent(nullptr);
    BaseNoTitlePage::dispose();
}

#include "moc_MainPage.cpp"
