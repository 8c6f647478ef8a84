/*
 * Holds the one current engine, which initTts() must create before speak() has any effect; calling
 * initTts() again replaces it.
 */
#include "routes/common/speech/SpeechTtsManager.h"

#include "routes/common/speech/QtSpeechEngine.h"
#include "utils/MLog.h"

SpeechTtsManager& SpeechTtsManager::_getInstance()
{
    static SpeechTtsManager instance;
    return instance;
}

// QCoro tasks start at once and nothing here waits, so the engine is in place when the call
// returns.
QCoro::Task<> SpeechTtsManager::initTts()
{
    if (_factory)
        _engine = _factory();
    else
        _engine = std::make_shared<QtSpeechEngine>();
    co_return;
}

QCoro::Task<> SpeechTtsManager::speak(QString text)
{
    // The engine stays alive until this utterance ends, even if replaced meanwhile.
    std::shared_ptr<SpeechEngine> engine = _engine;
    if (!engine) {
        MLog::d(QStringLiteral("SpeechTtsManager"), QStringLiteral("speak"), QStringLiteral("not started"));
        co_return;
    }
    co_await engine->speak(std::move(text));
}

void SpeechTtsManager::stop()
{
    if (_engine)
        _engine->stop();
}
