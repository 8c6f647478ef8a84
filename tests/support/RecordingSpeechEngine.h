#pragma once
// A speech engine that keeps what it was asked to say, for tests of announcements.
#include "routes/common/speech/SpeechEngine.h"

#include <QStringList>

class RecordingSpeechEngine : public SpeechEngine {
public:
    explicit RecordingSpeechEngine(QStringList* spoken) : _spoken(spoken) { }
    QCoro::Task<> speak(QString text) override
    {
        *_spoken << text;
        co_return;
    }
    void stop() override { }

private:
    QStringList* _spoken;
};
