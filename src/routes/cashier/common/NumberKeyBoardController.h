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
    // The text shows a pre-filled value: the next digit or point starts a new number (and
    // the delete key edits the value instead). The host sets it when a field takes the focus.
    bool replaceOnNextKey = false;
};
