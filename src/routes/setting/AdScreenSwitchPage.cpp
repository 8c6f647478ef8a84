/*
 * Shows a settings body that is thrown away and rebuilt from _displayOn and _orientationIndex at
 * each refresh. Once the page is built, a detached coroutine puts the native status questions and
 * refreshes with the combined answer. Choosing an orientation stores its index, refreshes the page
 * and then restarts the display over the same native channel. Both page coroutines hold the page
 * through a QPointer and test it after waiting, before they touch a member again.
 */
#include "routes/setting/AdScreenSwitchPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/setting/SettingRows.h"
#include "utils/SpUtil.h"
#include "widgets/SizeAdapter.h"

#include <QPointer>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <chrono>

namespace {

// The order matters: recreateDisplay() picks the last question by its index 2, while
// queryDisplayStatus() runs through them all.
const QString kStatusQueries[] = {QStringLiteral("isSubScreenSupported"), QStringLiteral("isSubScreenConnected"),
                                  QStringLiteral("isSubScreenShowing")};

} // namespace

AdScreenSwitchPage::AdScreenSwitchPage(QWidget* parent)
    : BaseNoTitlePage(parent)
    , _orientationIndex(int(SpUtil::getInt(PrefKeys::subScreenUiDirection).value_or(0)))
    , _orientationOptions{Messages::text("str_hengping"), Messages::text("str_shuping")}
{
    setObjectName(QStringLiteral("AdScreenSwitchPage"));
    // The stored index may lie outside the list, and buildBody() uses it as a subscript. With two
    // options 0 and 1 are kept, while -1 or 2 falls back to 0. The test stands in the body because
    // _orientationIndex is declared, and so initialised, before _orientationOptions.
    if (_orientationIndex < 0 || _orientationIndex >= _orientationOptions.size())
        _orientationIndex = 0;
}

QWidget* AdScreenSwitchPage::buildContentWidget()
{
    _host = settingrows::bodyHost();
    settingrows::setBody(_host, buildBody());
    return _host;
}

QWidget* AdScreenSwitchPage::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(24);
    column->setContentsMargins(gap, 0, gap, gap);
    column->addWidget(settingrows::pageTitle(Messages::text("str_kxpkg")));
    QList<QWidget*> rows{settingrows::switchRow(QStringLiteral("displayRow"), Messages::text("str_kexianping"),
                                                _displayOn, [this](bool on) { onSwitch(on); })};
    // _displayOn starts as false, so this row first appears when a refresh follows three true
    // answers.
    if (_displayOn) {
        rows << settingrows::arrowRow(QStringLiteral("orientationRow"), Messages::text("str_hengshuping"),
                                      _orientationOptions[_orientationIndex], false, [this] { chooseOrientation(); });
    }
    column->addWidget(settingrows::card(rows));
    column->addStretch(1);
    return body;
}

void AdScreenSwitchPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    startDetached(queryDisplayStatus(), this, QStringLiteral("queryDisplayStatus"));
}

void AdScreenSwitchPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    if (_host)
        settingrows::setBody(_host, buildBody());
}

QCoro::Task<> AdScreenSwitchPage::queryDisplayStatus()
{
    QPointer<AdScreenSwitchPage> self(this);
    bool allOn = true;
    // The questions go out one after another, and a false does not end the loop: true, false, true
    // still asks all three and gives false.
    for (const QString& method : kStatusQueries) {
        const bool on = co_await NativeMethodChannel::getInstance().querySubScreenStatus(method);
        allOn = allOn && on;
    }
    // One test after the loop is enough, since the loop itself uses only locals, the constant list
    // and the channel.
    if (!self)
        co_return;
    _displayOn = allOn;
    onRefreshState();
}

void AdScreenSwitchPage::onSwitch(bool)
{
    // No host here can turn the display on or off.
    ToastMan::show(Messages::text("str_dqxtbzcggn"), this);
}

void AdScreenSwitchPage::chooseOrientation()
{
    // The page comes in as a parameter, not a capture: parameters are copied into the coroutine's
    // frame, while captures would die with the lambda object when chooseOrientation() returns.
    auto ask = [](QPointer<AdScreenSwitchPage> self) -> QCoro::Task<> {
        const QString title = Messages::text("str_xzhsp");
        const QStringList options = self->_orientationOptions;
        const std::optional<QString> current = options[self->_orientationIndex];
        const std::optional<QString> picked = co_await CommonSingleSelectDialog::show(self, title, options, current);
        // Ends without a change when the page has gone, when nothing was picked or when the pick
        // is empty.
        if (!self || !picked || picked->isEmpty())
            co_return;
        const int index = int(options.indexOf(*picked));
        if (index < 0)
            co_return;
        // The position is stored, not the label, so the preference does not depend on the
        // language: the first label gives 0, the second 1.
        SpUtil::putInt(PrefKeys::subScreenUiDirection, index);
        self->_orientationIndex = index;
        self->onRefreshState();
        // Static and free of page members, so this step does not need the page to be still there.
        co_await recreateDisplay();
    };
    startDetached(ask(this), this, QStringLiteral("chooseOrientation"));
}

// Closes, waits 500 ms, opens and waits again before asking whether the display is showing. If it
// is, a refresh is sent; if not, the open message goes out a second time.
QCoro::Task<> AdScreenSwitchPage::recreateDisplay()
{
    using namespace std::chrono_literals;
    NativeMethodChannel& channel = NativeMethodChannel::getInstance();
    co_await channel.sendSubScreenMessage(QStringLiteral("closeSubScreen"));
    co_await QCoro::sleepFor(500ms);
    co_await channel.sendSubScreenMessage(QStringLiteral("openSubScreen"));
    co_await QCoro::sleepFor(500ms);
    const bool shown = co_await channel.querySubScreenStatus(kStatusQueries[2]);
    co_await channel.sendSubScreenMessage(shown ? QStringLiteral("refreshSubScreen") : QStringLiteral("openSubScreen"));
}

#include "moc_AdScreenSwitchPage.cpp"
