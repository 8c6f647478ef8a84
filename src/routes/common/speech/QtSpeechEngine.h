#pragma once
// Speech through Qt TextToSpeech (speech-dispatcher with espeak-ng on Linux). Without a
// usable engine it stays silent and says why in the log.
#include "routes/common/speech/SpeechEngine.h"

#include <QObject>
#include <QPointer>

#include <QTextToSpeech>

class QtSpeechEngine : public QObject, public SpeechEngine {
    Q_OBJECT
public:
    // The announcement settings, on the scale where 0.5 rate and 1.0 pitch are a normal
    // voice; mapped onto Qt's -1..1 scales where 0 is normal.
    static constexpr double kVolume = 0.5;
    static constexpr double kRate = 0.5;
    static constexpr double kPitch = 1.0;
    static constexpr const char* kLanguage = "zh-CN";

    explicit QtSpeechEngine(QObject* parent = nullptr);
    ~QtSpeechEngine() override;

    bool isAvailable() const { return _tts != nullptr; }

    QCoro::Task<> speak(QString text) override;
    void stop() override;

    static double toQtRate(double rate) { return (rate - 0.5) * 2.0; }
    static double toQtPitch(double pitch) { return pitch - 1.0; }

private:
    QPointer<QTextToSpeech> _tts;
};
