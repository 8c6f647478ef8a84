#pragma once
// The tappable container behind nearly every button: a box of a design size with a
// rounded fill, a pressed highlight, a border and the child placed inside. The margin
// lies outside the tap area. Without onTapCallback taps get no response; onLongPress
// works on its own.
#include "widgets/BoxedInkWell.h"

struct CustomClickOptions {
    std::optional<double> width; // design units, width-scaled
    std::optional<double> height; // design units, width-scaled as well
    std::optional<double> radius; // design units
    std::optional<QColor> backgroundColor;
    std::optional<QColor> borderColor; // absent: the background colour
    std::optional<double> borderWidth; // logical pixels
    std::optional<QColor> highlightColor;
    std::optional<Qt::Alignment> alignment; // absent: the child fills the box
    QMargins margin;
    std::function<void()> onTapCallback;
    std::function<void()> onLongPress;
};

class CustomClickWidget : public BoxedInkWell {
    Q_OBJECT
public:
    explicit CustomClickWidget(QWidget* child = nullptr, const CustomClickOptions& options = {},
                               QWidget* parent = nullptr);

    const CustomClickOptions& options() const { return _options; }
    void setBackgroundColor(const std::optional<QColor>& color);
    void setBorderColor(const std::optional<QColor>& color);
    QColor effectiveBorderColor() const;
    QColor effectiveBackgroundColor() const;
    // The bordered box (inside the margin), in widget coordinates.
    QRectF boxRect() const;

protected:
    QRectF tapRect() const override { return boxRect(); }
    double tapRadius() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySizes();

    CustomClickOptions _options;
};
