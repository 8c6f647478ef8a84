#pragma once
// The card the restaurant dialogs share: a title row with the close icon, a line, the
// content and the button area.
#include <QColor>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace restaurantcard {

// content and buttons are put into the card; onClose is the close icon's tap.
QWidget* build(const QString& title, QWidget* content, QWidget* buttons, std::function<void()> onClose);
// A message centred at size 22 between 60-unit side margins.
QWidget* message(const QString& text);
// A button of the dialogs: white on blue when filled, else black on white with a grey border.
QPushButton* button(const QString& text, bool filled, double width, double height, double textSize,
                    const QString& objectName);
// Buttons centred in one row with a 60-unit gap.
QWidget* row(QPushButton* left, QPushButton* right);

} // namespace restaurantcard
