#pragma once
// What speaks: the text-to-speech engine behind SpeechTtsManager. Tests put in their own
// to record what is said.
#include <QCoroTask>
#include <QString>

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Completes when the utterance has finished (or could not be spoken).
    virtual QCoro::Task<> speak(QString text) = 0;
    virtual void stop() = 0;
};
