#pragma once
// Small building blocks of the customer display's screens: filled boxes and texts whose
// lengths and font sizes are design units, re-applied when the window's size changes.
#include <QColor>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;
class NetworkImageWidget;

namespace subscreenblocks {

// Registers the display's pictures (once; the library's resources are not linked in by
// themselves).
void initImages();

// A box painted in one colour; its children draw over it.
QWidget* filled(QRgb colour, QWidget* parent = nullptr);
// A one-line text; the object name lets tests and the screen reader find it.
QLabel* text(const QString& objectName, double fontSize, QRgb colour, bool bold = false,
             Qt::Alignment align = Qt::AlignCenter);
// A picture of the bundle at a design size, fitted to cover its box.
NetworkImageWidget* asset(const QString& assetPath, double width, double height, int radius = 0);

} // namespace subscreenblocks
