/*
 * Assembles a select dialog from top to bottom: startCard makes the column and its title bar, then
 * addRows and addBottomBar append to that column, so they must be called in this order. Callbacks
 * given to the widgets check a guarded pointer to the dialog first.
 */
#include "routes/common/dialog/SelectDialogFrame.h"

#include "routes/common/dialog/SelectDialogBars.h"
#include "routes/common/dialog/SelectRow.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

QWidget* SelectDialogFrame::closeIcon() const
{
    // Searches the dialog's children, so it finds nothing before startCard has added the title
    // bar.
    return findChild<QWidget*>(QStringLiteral("closeIcon"));
}

QWidget* SelectDialogFrame::cancelButton() const
{
    return findChild<QWidget*>(QStringLiteral("cancelButton"));
}

QWidget* SelectDialogFrame::confirmButton() const
{
    return findChild<QWidget*>(QStringLiteral("confirmButton"));
}

std::function<void()> SelectDialogFrame::closer()
{
    QPointer<SelectDialogFrame> self(this);
    return [self] {
        // closeWith() without a value is what tells the caller that nothing was chosen.
        if (self)
            self->closeWith();
    };
}

QVBoxLayout* SelectDialogFrame::startCard(int width, int height, const QString& title)
{
    QVBoxLayout* column = cardColumn(width, height);
    QWidget* content = column->parentWidget();
    column->addWidget(SelectDialogBars::titleBar(title, closer(), content));
    return column;
}

void SelectDialogFrame::addRows(QVBoxLayout* column, const QList<std::pair<QString, bool>>& rows,
                                std::function<void(int)> onTap, QList<SelectRow*>& out)
{
    QPointer<SelectDialogFrame> self(this);
    auto tap = [self, onTap = std::move(onTap)](int i) {
        // onTap may well use the dialog, so it runs only while the dialog exists.
        if (self)
            onTap(i);
    };
    // The stretch of 1 gives the rows the height the bars leave.
    column->addWidget(SelectRow::column(rows, tap, out, column->parentWidget()), 1);
}

void SelectDialogFrame::addBottomBar(QVBoxLayout* column, std::function<void()> onConfirm)
{
    QPointer<SelectDialogFrame> self(this);
    auto confirm = [self, onConfirm = std::move(onConfirm)] {
        if (self)
            onConfirm();
    };
    column->addWidget(SelectDialogBars::bottomBar(closer(), confirm, column->parentWidget()));
}

#include "moc_SelectDialogFrame.cpp"
