#pragma once
// A tappable box whose margin lies inside the tap area: a transparent surface with a hover
// and pressed highlight, holding a box with size, margin, padding, fill, border and corners.
#include "widgets/BoxedInkWell.h"

struct CommonClickOptions {
    std::optional<double> width; // design units, width-scaled
    // Without a width: the widget takes its content's width within these (design units).
    std::optional<double> minWidth;
    std::optional<double> maxWidth;
    std::optional<double> height; // design units, width-scaled
    QMargins margin; // logical pixels
    QMargins padding; // logical pixels
    std::optional<Qt::Alignment> alignment;
    std::optional<QColor> color;
    std::optional<double> radius; // design units; wins over borderRadius
    std::optional<double> borderRadius; // logical pixels
    std::optional<QColor> borderColor;
    std::optional<double> borderWidth; // logical pixels
    std::optional<QColor> highlightColor; // hover and pressed
    std::optional<QColor> splashColor;
    std::function<void()> onTap;
    std::function<void()> onLongPress;
};

class CommonClickWidget : public BoxedInkWell {
    Q_OBJECT
public:
    explicit CommonClickWidget(QWidget* child = nullptr, const CommonClickOptions& options = {},
                               QWidget* parent = nullptr);

    const CommonClickOptions& options() const { return _options; }
    double cornerRadius() const;

protected:
    double tapRadius() const override { return cornerRadius(); }
    std::optional<QColor> overlayColor() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySizes();

    CommonClickOptions _options;
};
