#pragma once
// Owns the speech engine of the cashier window. The main page starts it when it is made
// and stops it when it goes.
#include "routes/common/speech/SpeechEngine.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class SpeechTtsManager {
public:
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    static SpeechTtsManager& _getInstance();

    // Creates the engine (Qt TextToSpeech unless a factory was set).
    QCoro::Task<> initTts();
    // Completes when the engine has spoken the text; nothing before initTts.
    QCoro::Task<> speak(QString text);
    void stop();

    // Tests and other platforms pick the engine here; takes effect at the next initTts.
    void setEngineFactory(EngineFactory factory) { _factory = std::move(factory); }
    SpeechEngine* engine() const { return _engine.get(); }
    // Drops the engine (tests).
    void reset() { _engine.reset(); }

private:
    SpeechTtsManager() = default;

    EngineFactory _factory;
    std::shared_ptr<SpeechEngine> _engine;
};
