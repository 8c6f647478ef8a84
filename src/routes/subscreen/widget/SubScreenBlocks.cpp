/*
 * Creates the plain widgets the screens are put together from. filled, text and asset return new
 * widgets for the caller to place in a layout, whose widget then owns them; text also binds a
 * callback that sets its font again when the scale changes. initImages should run before a bundled
 * picture is first used.
 */
#include "routes/subscreen/widget/SubScreenBlocks.h"

#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/WindowFill.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>

// Q_INIT_RESOURCE may not stand inside a namespace.
static void korvaneInitSubScreenImages()
{
    Q_INIT_RESOURCE(korvane_subscreen_images);
}

namespace subscreenblocks {

void initImages()
{
    // A static local is initialised once, so later calls do nothing.
    static const bool done = [] {
        korvaneInitSubScreenImages();
        return true;
    }();
    Q_UNUSED(done);
}

QWidget* filled(QRgb colour, QWidget* parent)
{
    auto* box = new QWidget(parent);
    fillWindow(box, QColor::fromRgba(colour));
    return box;
}

QLabel* text(const QString& objectName, double fontSize, QRgb colour, bool bold, Qt::Alignment align)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setAlignment(align);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Theme::css(colour)));
    SizeAdapter::bind(label, [label, fontSize, bold] {
        QFont font = label->font();
        // Qt refuses a pixel size of 0 or less, which a very small window could yield.
        font.setPixelSize(std::max(1, SizeAdapter::w(fontSize)));
        font.setBold(bold);
        label->setFont(font);
    });
    return label;
}

NetworkImageWidget* asset(const QString& assetPath, double width, double height, int radius)
{
    auto* picture = new NetworkImageWidget(width, height, radius);
    picture->setPlaceholder(assetPath);
    return picture;
}

} // namespace subscreenblocks
