/*
 * Shows one switch bound to a stored preference. The switch is not moved directly: onSwitch stores
 * the new value and rebuilds the body, and buildBody reads the preference back, so the screen
 * follows what was stored.
 */
#include "routes/setting/VoiceSpeechPage.h"

#include "languagepack/Messages.h"
#include "routes/common/speech/SpeechTTSHandler.h"
#include "routes/setting/SettingRows.h"
#include "utils/SpUtil.h"
#include "widgets/SizeAdapter.h"

#include <QVBoxLayout>

VoiceSpeechPage::VoiceSpeechPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("VoiceSpeechPage"));
}

QWidget* VoiceSpeechPage::buildContentWidget()
{
    _host = settingrows::bodyHost();
    settingrows::setBody(_host, buildBody());
    return _host;
}

QWidget* VoiceSpeechPage::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(24);
    column->setContentsMargins(gap, 0, gap, gap);
    column->addWidget(settingrows::pageTitle(Messages::text("str_yuyinbobao")));
    // With no stored value the switch counts as on.
    const bool on = SpUtil::getBool(PrefKeys::speechBroadcastSwitch, true).value_or(true);
    column->addWidget(settingrows::card({settingrows::switchRow(
        QStringLiteral("voiceRow"), Messages::text("str_yuyinbobao"), on, [this](bool value) { onSwitch(value); })}));
    column->addStretch(1);
    return body;
}

void VoiceSpeechPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    // A refresh may come before the content is built, when there is no host to fill.
    if (_host)
        settingrows::setBody(_host, buildBody());
}

void VoiceSpeechPage::onSwitch(bool on)
{
    // Must come before the refresh, which would otherwise rebuild the switch from the old value.
    SpUtil::putBool(PrefKeys::speechBroadcastSwitch, on);
    onRefreshState();
    if (on)
        SpeechTTSHandler::speech(Messages::text("str_hysyyysyxt"));
}

#include "moc_VoiceSpeechPage.cpp"
