#pragma once
// Opens a cashier dialog on the root navigator of a context's window, or of the active
// (else the cashier) window when no context is given, and awaits its result. Without any
// window the dialog is dropped and the result is empty.
#include "widgets/CommonText.h"

#include <QCoroTask>
#include <QVariant>

#include <functional>

class Navigator;
class QWidget;

class CashierDialogOpener {
public:
    static Navigator* rootNavigatorFor(QWidget* context);
    static QCoro::Task<QVariant> showForResult(QWidget* context, QWidget* dialog);
    // Registers the cashier pictures (closing icon, choice marks, title band).
    static void initImages();
    // The orange closing icon of the dialogs' title bands, size in design units.
    // Text options of the dialogs' labels.
    static CommonTextOptions textOptions(std::optional<int> maxLines, std::optional<int> fontWeight = std::nullopt,
                                         Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    static QWidget* closeIcon(std::function<void()> onTap, double designSize = 40, QWidget* parent = nullptr);
};
