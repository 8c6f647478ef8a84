#pragma once
// Small builders the member screens share: texts, buttons and picture bands in design units.
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace memberwidgets {

// A one-line text of a design font size.
QLabel* text(const QString& objectName, double size, const QColor& colour, QWidget* parent, const QString& value = {});
// A rounded button: filled in the primary colour, or outlined.
QPushButton* button(const QString& objectName, const QString& caption, bool filled, double width, double height,
                    std::function<void()> onTap, QWidget* parent);
// A band painting a picture across its area, the primary colour when the picture is missing.
QWidget* pictureBand(const QString& picture, double height, QWidget* parent);

} // namespace memberwidgets
