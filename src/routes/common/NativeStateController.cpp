#include "routes/common/NativeStateController.h"

#include "utils/SpUtil.h"

#include <QPointer>

namespace {

QPointer<NativeStateController>& registeredNative()
{
    static QPointer<NativeStateController> controller;
    return controller;
}
} // namespace

NativeStateController::NativeStateController(QObject* parent) : QObject(parent) { }

NativeStateController* NativeStateController::current()
{
    return registeredNative();
}

void NativeStateController::setCurrent(NativeStateController* controller)
{
    registeredNative() = controller;
}

NativeStateController* NativeStateController::registerPermanent()
{
    // Deliberately never deleted: it lives as long as the program.
    static NativeStateController* permanent = [] {
        auto* controller = new NativeStateController;
        controller->onInit();
        return controller;
    }();
    if (!registeredNative())
        setCurrent(permanent);
    return registeredNative();
}

void NativeStateController::onInit()
{
    // Registration comes before the splash page opens the store; open it here (later
    // opens keep the same store) so a stored "off" is not read as the default.
    SpUtil::init();
    setAiSwitchFlag(SpUtil::getBool(PrefKeys::aiSwitchFlag, true).value_or(true));
}

void NativeStateController::setWeight(double weight)
{
    if (_weight == weight)
        return;
    _weight = weight;
    emit weightChanged(weight);
}

void NativeStateController::setAiRecognitionOn(bool on)
{
    if (_aiRecognitionOn == on)
        return;
    _aiRecognitionOn = on;
    emit aiRecognitionOnChanged(on);
}

void NativeStateController::setAiSwitchFlag(bool on)
{
    if (_aiSwitchFlag == on)
        return;
    _aiSwitchFlag = on;
    emit aiSwitchFlagChanged(on);
}

void NativeStateController::setRetailAiPageActive(bool active)
{
    if (_retailAiPageActive == active)
        return;
    _retailAiPageActive = active;
    emit retailAiPageActiveChanged(active);
}

void NativeStateController::setStockAiPageActive(bool active)
{
    if (_stockAiPageActive == active)
        return;
    _stockAiPageActive = active;
    emit stockAiPageActiveChanged(active);
}

#include "moc_NativeStateController.cpp"
