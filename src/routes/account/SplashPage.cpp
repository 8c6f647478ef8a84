/*
 * Starts the local services, then lets a 10 ms timer drive both the progress bar and the moment of
 * leaving. init runs the start-up steps and moves the stage from Initialising to VersionCheck; the
 * update handler's callbacks move it on to NewerVersion or Ready. onTick reads the stage to pace
 * the bar, and calls navigation only when the bar is at 100, the stage is Ready and no
 * configuration query is pending. The callbacks hold a QPointer, since the page may be gone when
 * they run.
 */
#include "routes/account/SplashPage.h"

#include "common/Global.h"
#include "languagepack/LanguageManager.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountService.h"
#include "routes/account/LoginPage.h"
#include "routes/account/AppUpgradeHandler.h"
#include "routes/base/Navigator.h"
#include "routes/common/ManagementService.h"
#include "routes/common/NativeStateController.h"
#include "routes/common/database/DataBaseManager.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"
#include "utils/StringUtil.h"
#include "widgets/LinearPercentIndicator.h"
#include "widgets/SizeAdapter.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The path sits in a function-local static returned by reference, so setMachineIdPath can replace
// it. That has to happen before initDeviceInfo reads it.
QString& machineIdPath()
{
    static QString path = QString::fromUtf8("/etc/machine-id");
    return path;
}

// The splash picture: a deep blue wash with the product name where the logo sits.
class SplashBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient wash(rect().topLeft(), rect().bottomRight());
        wash.setColorAt(0, QColor(0xFF1E3C72));
        wash.setColorAt(1, QColor(0xFF2A5298));
        p.fillRect(rect(), wash);
        const QRect logo(0, SizeAdapter::h(340), width(), SizeAdapter::w(220));
        QFont font = p.font();
        font.setPixelSize(SizeAdapter::w(64));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(logo, Qt::AlignCenter, QString::fromUtf8("Korvane POS"));
    }
};

bool isDeviceId(const QString& text)
{
    // The form a generated id has: 24 lower-case hex digits. A stored value with 23 digits or a
    // capital letter fails and is replaced.
    static const QRegularExpression hex24(QString::fromUtf8("^[0-9a-f]{24}$"));
    return hex24.match(text).hasMatch();
}

} // namespace

SplashPage::SplashPage(QWidget* parent) : BaseNoTitlePage(parent) { }

QString SplashPage::deviceIdFor(const QString& identifier)
{
    return identifier.isEmpty() ? QString() : StringUtil::string2Md5Bit24(identifier);
}

void SplashPage::setMachineIdPath(const QString& path)
{
    machineIdPath() = path;
}

QWidget* SplashPage::buildContentWidget()
{
    auto* root = new SplashBackground;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare height and so pushes the bar and its captions towards the
    // bottom.
    column->addStretch(1);

    _bar = new LinearPercentIndicator(_progress / 100.0, SizeAdapter::w(1000), SizeAdapter::w(8), SizeAdapter::w(4),
                                      QColor(0xFF4FC3F7), QColor::fromRgba(0x66FFFFFF));
    _bar->setObjectName(QString::fromUtf8("splashProgressBar"));
    SizeAdapter::bind(_bar, [bar = _bar] {
        bar->setBarSize(SizeAdapter::w(1000), SizeAdapter::w(8), SizeAdapter::w(4));
        bar->setFixedSize(SizeAdapter::w(1000), SizeAdapter::w(8));
    });
    column->addWidget(_bar, 0, Qt::AlignHCenter);
    column->addSpacing(SizeAdapter::h(10));

    auto* row = new QWidget;
    SizeAdapter::bind(row, [row] { row->setFixedWidth(SizeAdapter::w(1000)); });
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(SizeAdapter::w(20), 0, SizeAdapter::w(20), 0);
    _stageText = new QLabel;
    _percentText = new QLabel;
    _percentText->setObjectName(QString::fromUtf8("splashPercent"));
    for (QLabel* label : {_stageText, _percentText}) {
        label->setStyleSheet(QString::fromUtf8("color: white;"));
        SizeAdapter::bind(label, [label] {
            QFont f = label->font();
            f.setPixelSize(SizeAdapter::w(24));
            label->setFont(f);
        });
    }
    rowLayout->addWidget(_stageText);
    rowLayout->addStretch(1);
    rowLayout->addWidget(_percentText);
    column->addWidget(row, 0, Qt::AlignHCenter);
    column->addSpacing(SizeAdapter::h(150));
    // The labels were created empty; this fills them from the current progress.
    onRefreshState();
    return root;
}

void SplashPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    // The null checks cover a refresh that comes before buildContentWidget has made the widgets.
    if (_stageText)
        _stageText->setText(Messages::text(QString::fromUtf8("str_zzcsh")));
    if (_percentText)
        _percentText->setText(QString::number(_progress) + QLatin1Char('%'));
    if (_bar)
        _bar->setPercent(_progress / 100.0);
}

void SplashPage::initState()
{
    BaseNoTitlePage::initState();
    // Before anything uses the host channel; it lives for the whole run.
    NativeStateController::registerPermanent();
    init();
}

QCoro::Task<> SplashPage::init()
{
    QPointer<SplashPage> self(this);
    // This comes first because initDeviceInfo reads and writes the preferences that are
    // initialised here.
    initLibrary();
    initLanguage();
    initDeviceInfo();
    DataBaseManager::getInstance().initStore();
    _upgradeHandler = new AppUpgradeHandler(
        true,
        [self](bool newer) {
            // An answer moves the stage only from VersionCheck, so a repeated one cannot pull it
            // back from Ready.
            if (self && self->_stage == VersionCheck)
                self->_stage = newer ? NewerVersion : Ready;
        },
        std::nullopt, this);
    // Closing the update dialog goes on; a forced release has no close, so the start waits.
    _upgradeHandler->setDialogClosedCallback([self] {
        if (self && self->_stage == NewerVersion)
            self->_stage = Ready;
    });
    // Set before the check starts: the result callback ignores any other stage, so an answer that
    // came first would be lost and the start would not reach Ready.
    _stage = VersionCheck;
    _upgradeHandler->checkAppNewVersion(this);
    co_await doQueryCommConfiguration();
}

void SplashPage::initLibrary()
{
    MLog::init();
    SpUtil::init();
    initHttpManager();
}

void SplashPage::initHttpManager()
{
    _baseUrl = AccountService::initClient(QCoreApplication::arguments());
}

void SplashPage::initLanguage()
{
    if (const auto locale = LanguageManager::getLocale())
        Messages::setLocale(*locale);
}

void SplashPage::initDeviceInfo()
{
    QString identifier;
    QFile file(machineIdPath());
    // A file that cannot be opened leaves the identifier empty and leads to the stored or random
    // id below. Trimming removes the line end, which would otherwise change the hash.
    if (file.open(QIODevice::ReadOnly))
        identifier = QString::fromUtf8(file.readAll()).trimmed();
    QString deviceId = deviceIdFor(identifier);
    if (deviceId.isEmpty()) {
        // No platform identifier: keep one random id for this terminal, so terminals never
        // share an empty one.
        deviceId = SpUtil::getString(PrefKeys::deviceId).value_or(QString());
        // A stored id of the right form is kept, including one derived from the identifier on an
        // earlier run, so losing the file later does not change the terminal's id.
        if (!isDeviceId(deviceId)) {
            deviceId.clear();
            for (int i = 0; i < 24; ++i)
                deviceId += QString::number(QRandomGenerator::system()->bounded(16), 16);
        }
    }
    SpUtil::putString(PrefKeys::deviceId, deviceId);
}

QCoro::Task<> SplashPage::doQueryCommConfiguration()
{
    // Without a login there is no query, and the idle flag keeps its initial true, so the start
    // does not wait for one.
    if (!checkUserLogin())
        co_return;
    QPointer<SplashPage> self(this);
    // Holds navigation back until the query ends, even when the bar is full and the stage is
    // Ready.
    _configurationIdle = false;
    co_await ManagementService::doQueryCommConfiguration();
    if (self)
        self->_configurationIdle = true;
}

void SplashPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    initProgress();
}

void SplashPage::initProgress()
{
    _progressTimer = new QTimer(this);
    _progressTimer->setInterval(10);
    connect(_progressTimer, &QTimer::timeout, this, &SplashPage::onTick);
    _progressTimer->start();
}

void SplashPage::onTick()
{
    if (_progress < 100) {
        if (_stage == Initialising) {
            if (_progress < 30)
                setProgress(_progress + 1);
        } else if (_stage == VersionCheck) {
            // During the version check the bar moves once in 5 ticks, about every 50 ms, and holds
            // at 90 until an answer comes: going from 0 to 90 this way takes about 4.5 seconds.
            if (++_tickCounter >= 5) {
                _tickCounter = 0;
                if (_progress < 90)
                    setProgress(_progress + 1);
            }
        } else {
            // NewerVersion and Ready both fill the bar at one step a tick. With NewerVersion the
            // page then waits at 100 until closing the dialog makes the stage Ready.
            setProgress(_progress + 1);
        }
        return;
    }
    if (_stage == Ready && _configurationIdle) {
        // Stopped first, so that later ticks cannot navigate a second time.
        _progressTimer->stop();
        navigation();
    }
}

void SplashPage::setProgress(int value)
{
    _progress = value;
    onRefreshState();
    emit progressChanged(value);
}

bool SplashPage::checkUserLogin() const
{
    return SpUtil::getBool(PrefKeys::isLogin, false).value_or(false);
}

bool SplashPage::checkEnvironmentChanged()
{
    // The old address is read before it is overwritten, so a second call in the same run returns
    // false. When nothing was stored yet, as on a first run, that does not count as a change.
    const QString stored = SpUtil::getString(PrefKeys::baseUrl).value_or(QString());
    SpUtil::putString(PrefKeys::baseUrl, _baseUrl);
    return !stored.isEmpty() && stored != _baseUrl;
}

void SplashPage::navigation()
{
    const bool loggedIn = checkUserLogin();
    const bool changed = checkEnvironmentChanged();
    Navigator* nav = Navigator::of(this);
    if (!nav)
        return;
    if (loggedIn && !changed) {
        AccountService::useStoredToken();
        Route* main = nav->pushNamed(QString::fromUtf8("/main"));
        if (!main)
            return;
        // The main page is already on the navigator, so removing the others leaves it in place
        // with nothing to go back to.
        for (Route* other : nav->routes())
            if (other != main)
                nav->removeRoute(other);
        return;
    }
    // A login made against another address is not carried over: the cached user data is cleaned
    // before the login page opens.
    if (loggedIn && changed)
        Global::cleanUserCacheData();
    nav->push(new LoginPage);
}

void SplashPage::dispose()
{
    if (_progressTimer)
        _progressTimer->stop();
    BaseNoTitlePage::dispose();
}

#include "moc_SplashPage.cpp"
