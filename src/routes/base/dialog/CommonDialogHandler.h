#pragma once
// Helpers that open the common dialogs and bottom sheets.
#include <QCoroTask>
#include <QStringList>

#include <functional>

class QWidget;
class Route;
class ShowAlertDialog;

class CommonDialogHandler {
public:
    // A sheet of items on the navigator nearest to context; a choice calls onSelect.
    static Route* showBottomSheetDialog(QWidget* context, std::function<void(int)> onSelect, const QStringList& items,
                                        const QString& title = {});
    // Opens a sheet widget on the navigator nearest to context.
    static Route* bottomSheetDialog(QWidget* context, QWidget* sheet);
    // Opens an alert dialog on the root navigator.
    static Route* showCommonConfirmDialog(QWidget* context, ShowAlertDialog* dialog);
    // Asks a yes/no question ("cancel"/"confirm") on the root navigator; true for "confirm".
    // False when there is no window to ask in.
    static QCoro::Task<bool> confirm(QWidget* context, const QString& content);
    // Closes the top route of the navigator holding context, without a result.
    static void pop(QWidget* context);
};
