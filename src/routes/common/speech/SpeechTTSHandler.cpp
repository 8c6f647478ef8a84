/*
 * Logs the text even when it will not be spoken, then checks the switch and starts the manager's
 * coroutine detached, so callers learn nothing of the outcome.
 */
#include "routes/common/speech/SpeechTTSHandler.h"

#include "common/DetachedTask.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

void SpeechTTSHandler::speech(const QString& text)
{
    MLog::d(QStringLiteral("SpeechTTSHandler"), QStringLiteral("speech"), text);
    const bool on = SpUtil::getBool(PrefKeys::speechBroadcastSwitch, true).value_or(true);
    if (!on || text.isEmpty())
        return;
    startDetached(SpeechTtsManager::_getInstance().speak(text), nullptr, QStringLiteral("speech"));
}
