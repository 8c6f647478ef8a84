#pragma once
// Helpers that open the common dialogs and bottom sheets.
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
    // Closes the top route of the navigator holding context, without a result.
    static void pop(QWidget* context);
};
