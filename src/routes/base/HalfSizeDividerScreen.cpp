/*
 * Lays four masked columns side by side, so the screen beneath shows through wherever the card
 * does not cover it. The two left columns share one tap callback, while the columns around the
 * card use a mask that takes taps and does nothing.
 */
#include "routes/base/HalfSizeDividerScreen.h"

#include "routes/base/TapArea.h"
#include "widgets/CommonPadding.h"
#include "widgets/CustomSimpleCardWidget.h"
#include "widgets/FlexRowLayout.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Mask that swallows taps without reacting.
class InertMask : public TapArea {
public:
    InertMask(const QColor& color, QWidget* parent) : TapArea({}, parent)
    {
        setFill(color);
        setCursor(Qt::ArrowCursor);
    }
};

} // namespace

HalfSizeDividerScreen::HalfSizeDividerScreen(QWidget* child, std::optional<QColor> maskColor,
                                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
{
    // fromRgba: QColor(QRgb) drops the alpha and would black out the screen behind.
    const QColor mask = maskColor.value_or(QColor::fromRgba(0x88000000));
    // onTap may be empty, and calling an empty std::function throws, so the check sits in the
    // shared callback.
    auto tap = [onTap] {
        if (onTap)
            onTap();
    };
    auto* left = new TapArea(tap, this);
    left->setFill(mask);
    auto* area = new TapArea(tap, this);
    area->setFill(mask);
    _leftStrip = left;
    _maskArea = area;

    auto* content = new InertMask(mask, this);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(0);
    CommonPadding::leftTopRightBottom(0, 8, 0, 8).applyTo(contentLayout);
    _card = new CustomSimpleCardWidget(child, content);
    _card->setRadius(8);
    contentLayout->addWidget(_card);

    _rightStrip = new InertMask(mask, this);

    auto* row = new FlexRowLayout(this);
    // The fixed strips take their width first; the rest is split 728 to 1088, about 40 to 60
    // percent.
    row->addFixed(left, 112);
    row->addFlex(area, 728);
    row->addFlex(content, 1088);
    row->addFixed(_rightStrip, 8);
}

#include "moc_HalfSizeDividerScreen.cpp"
