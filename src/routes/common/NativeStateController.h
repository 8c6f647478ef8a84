#pragma once
// What the native host pushes about the built-in scale and goods recognition, for the whole
// run: the splash page registers one permanent instance before anything uses the
// main-window channel, and it survives logouts. Views follow the change signals.
#include <QObject>

class NativeStateController : public QObject {
    Q_OBJECT
public:
    explicit NativeStateController(QObject* parent = nullptr);

    // The registered controller; null before the splash page registers one.
    static NativeStateController* current();
    static void setCurrent(NativeStateController* controller);
    // Creates the run-long instance on the first call (running onInit) and registers it;
    // later calls give the same instance.
    static NativeStateController* registerPermanent();

    // Reads "AI_SWITCH_FLAG" into aiSwitchFlag (true when absent).
    void onInit();

    // Kilograms on the built-in scale, 0 until the scale reports.
    double weight() const { return _weight; }
    void setWeight(double weight);
    // The recognition switch; the host turns it off when its plug-in is missing or outdated.
    bool aiRecognitionOn() const { return _aiRecognitionOn; }
    void setAiRecognitionOn(bool on);
    // Whether recognition is allowed on this terminal.
    bool aiSwitchFlag() const { return _aiSwitchFlag; }
    void setAiSwitchFlag(bool on);
    bool retailAiPageActive() const { return _retailAiPageActive; }
    void setRetailAiPageActive(bool active);
    bool stockAiPageActive() const { return _stockAiPageActive; }
    void setStockAiPageActive(bool active);

    // The goods lists have opened their recognition page once.
    bool retailAiPageEntered = false;
    bool stockAiPageEntered = false;

signals:
    void weightChanged(double weight);
    void aiRecognitionOnChanged(bool on);
    void aiSwitchFlagChanged(bool on);
    void retailAiPageActiveChanged(bool active);
    void stockAiPageActiveChanged(bool active);

private:
    double _weight = 0.0;
    bool _aiRecognitionOn = false;
    bool _aiSwitchFlag = true;
    bool _retailAiPageActive = false;
    bool _stockAiPageActive = false;
};
