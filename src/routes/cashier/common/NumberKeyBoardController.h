#pragma once
// The working text of one on-screen number keyboard, owned by the screen that shows it.
// The keyboard replaces it on every accepted key; the host overwrites it whenever its own
// field changes by other means.
#include <QObject>
#include <QString>

#include <optional>

class NumberKeyBoardController : public QObject {
    Q_OBJECT
public:
    explicit NumberKeyBoardController(QObject* parent = nullptr) : QObject(parent) { }

    std::optional<QString> dataSource;
};
