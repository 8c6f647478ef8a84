/*
 * Opens a file dialog limited to one existing image and hands the chosen path to the stored
 * callback; cancelling calls nothing.
 */
#include "http/CommonChooseImageHandler.h"

#include "languagepack/Messages.h"

#include <QFileDialog>

CommonChooseImageHandler::CommonChooseImageHandler(std::function<void(const QString&)> onSelected)
    : _onSelected(std::move(onSelected))
{
}

void CommonChooseImageHandler::selectImageFile(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, Messages::text("str_tupianxuanze"));
    dialog->setObjectName(QStringLiteral("chooseImageDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("Images (*.jpg *.jpeg *.png)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The callback is copied because open() returns at once, and the handler may be gone before
    // the user picks a file.
    auto onSelected = _onSelected;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [onSelected](const QString& file) {
        if (onSelected && !file.isEmpty())
            onSelected(file);
    });
    dialog->open();
}
