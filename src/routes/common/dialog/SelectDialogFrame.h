#pragma once
// The frame of the select dialogs: a card of a fixed design size holding one column, the
// title bar with its close icon on top, and (where the dialog confirms) the bottom bar.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QVBoxLayout;
class SelectRow;

class SelectDialogFrame : public BaseCenterDialog {
    Q_OBJECT
public:
    using BaseCenterDialog::BaseCenterDialog;

    // The bars' buttons, found by their names; null where the dialog has no such bar.
    QWidget* closeIcon() const;
    QWidget* cancelButton() const;
    QWidget* confirmButton() const;

protected:
    // The card (width x height design units) with the title bar in its column; the card is
    // the column's widget.
    QVBoxLayout* startCard(int width, int height, const QString& title);
    // The scrolling rows (text, marked) under the title; a tap on row i calls onTap(i) while
    // the dialog lives. The rows are put in out.
    void addRows(QVBoxLayout* column, const QList<std::pair<QString, bool>>& rows, std::function<void(int)> onTap,
                 QList<SelectRow*>& out);
    // Cancel closes the dialog with nothing, confirm calls onConfirm while the dialog lives.
    void addBottomBar(QVBoxLayout* column, std::function<void()> onConfirm);
    // Closes the dialog with nothing while it lives.
    std::function<void()> closer();
};
