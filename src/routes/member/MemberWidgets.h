#pragma once
// Small builders the member screens share: texts, buttons and picture bands in design units.
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace memberwidgets {

// A one-line text of a design font size.
QLabel* text(const QString& objectName, double size, const QColor& colour, QWidget* parent, const QString& value = {});
// A rounded button: filled in the primary colour, or outlined.
QPushButton* button(const QString& objectName, const QString& caption, bool filled, double width, double height,
                    std::function<void()> onTap, QWidget* parent);
// A band painting a picture across its area, the primary colour when the picture is missing.
// atLeast: the band grows past the height when its content needs more.
QWidget* pictureBand(const QString& picture, double height, QWidget* parent, bool atLeast = false);

// The frame of the keypad dialogs (points, recharge): back and close-all on top, then a centred
// column of the given width holding the title and the picture band; the caller fills the rest.
struct KeypadDialogFrame {
    QWidget* content;
    QWidget* columnBox;
    QVBoxLayout* column;
    QWidget* band; // the picture under the title, for what the dialog shows on it; null without one
};
// The close cross closes every member dialog, or calls onClose when given. A dialog with nothing
// to show on the band asks for none: an empty band reads as a bar left blank.
KeypadDialogFrame keypadDialogFrame(const QString& namePrefix, const char* titleKey, double columnWidth,
                                    std::function<void()> onBack, std::function<void()> onClose = {},
                                    bool withBand = true);

} // namespace memberwidgets
