/*
 * Wraps one QTextToSpeech made in the constructor; a null _tts means there is no usable engine,
 * and speak() and stop() check for it. speak() hands the text over and then follows the engine's
 * state changes until it has finished, failed or kept still too long.
 */
#include "routes/common/speech/QtSpeechEngine.h"

#include "utils/MLog.h"

#include <QCoroSignal>
#include <QLocale>
#include <QTextToSpeech>
#include <QTimer>

#include <algorithm>

namespace {
const QString kQtSpeechEnginePlace = QStringLiteral("SpeechTtsManager");
constexpr int kLongestUtteranceMs = 60000;
constexpr int kStartWaitMs = 3000;
} // namespace

QtSpeechEngine::QtSpeechEngine(QObject* parent) : QObject(parent)
{
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty()) {
        MLog::d(kQtSpeechEnginePlace, QStringLiteral("initTts"),
                QStringLiteral("no speech engine, announcements stay silent"));
        return;
    }
    _tts = new QTextToSpeech(this);
    if (_tts->state() == QTextToSpeech::Error) {
        MLog::d(kQtSpeechEnginePlace, QStringLiteral("initTts"), QStringLiteral("speech engine failed to start"));
        // Deleting it also clears the QPointer, so isAvailable() turns false and speak() takes its
        // silent path.
        delete _tts;
        return;
    }
    connect(_tts, &QTextToSpeech::errorOccurred, this, [](QTextToSpeech::ErrorReason, const QString& message) {
        MLog::d(kQtSpeechEnginePlace, QStringLiteral("speak error"), message);
    });
    _tts->setVolume(kVolume);
    // The settings map to 0 on Qt's scales: (0.5 - 0.5) * 2 for the rate and 1.0 - 1.0 for the
    // pitch. The clamp keeps other settings within Qt's range.
    _tts->setRate(std::clamp(toQtRate(kRate), -1.0, 1.0));
    _tts->setPitch(std::clamp(toQtPitch(kPitch), -1.0, 1.0));
    const QLocale chinese(QString::fromLatin1(kLanguage));
    if (_tts->availableLocales().contains(chinese))
        _tts->setLocale(chinese);
    else
        MLog::d(kQtSpeechEnginePlace, QStringLiteral("initTts"),
                QStringLiteral("no Chinese voice, using the default one"));
}

QtSpeechEngine::~QtSpeechEngine() = default;

QCoro::Task<> QtSpeechEngine::speak(QString text)
{
    if (!_tts) {
        MLog::d(kQtSpeechEnginePlace, QStringLiteral("speak"), QStringLiteral("no speech engine"));
        co_return;
    }
    // The engine may be destroyed during a wait; the weak pointer then ends the loop.
    QPointer<QTextToSpeech> tts = _tts;
    tts->say(text);
    // Done when the engine is back to ready after speaking, or failed. Both waits are
    // bounded so a stuck engine never keeps the caller waiting for ever.
    bool started = tts->state() == QTextToSpeech::Speaking;
    while (tts) {
        const QTextToSpeech::State state = tts->state();
        // Ready counts as the end only once speaking was seen, because the engine may still be
        // ready just after say().
        if (state == QTextToSpeech::Error || (started && state == QTextToSpeech::Ready))
            break;
        if (state == QTextToSpeech::Speaking)
            started = true;
        // The limit applies to each wait, not to the whole utterance: 3 seconds for speech to
        // begin, then 60 seconds for each further change. Running out ends the wait but does not
        // stop the engine.
        const auto next = co_await qCoro(tts.data(), &QTextToSpeech::stateChanged,
                                         std::chrono::milliseconds(started ? kLongestUtteranceMs : kStartWaitMs));
        if (!next)
            break;
        // The signal's own value is used because the engine may have moved on before this
        // coroutine resumes.
        if (*next == QTextToSpeech::Speaking)
            started = true;
    }
}

void QtSpeechEngine::stop()
{
    if (_tts)
        _tts->stop();
}

#include "moc_QtSpeechEngine.cpp"
