#pragma once
// Opens a widget as a dialog of the root navigator over a barrier of black at 54 %; the
// dialog scales in from its centre, linearly over 200 ms. The result the dialog's route
// closes with reaches the opener through a callback or by awaiting it. Never a nested
// event loop.
#include <QVariant>

#include <QCoroTask>

#include <functional>

class QWidget;
class Route;

class GetDialog {
public:
    static Route* show(QWidget* context, QWidget* dialog, std::function<void(const QVariant&)> onResult = {});
    static QCoro::Task<QVariant> showForResult(QWidget* context, QWidget* dialog);
};
