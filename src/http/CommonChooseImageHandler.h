#pragma once
// Lets the user pick one image file (jpg, jpeg, png) without blocking the event loop.
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

class CommonChooseImageHandler {
public:
    explicit CommonChooseImageHandler(std::function<void(const QString& file)> onSelected);

    // Opens the file dialog; the callback runs only when a file is picked.
    void selectImageFile(QWidget* parent = nullptr);

private:
    std::function<void(const QString&)> _onSelected;
};
