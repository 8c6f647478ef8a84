#pragma once
// A rounded card with a soft shadow in its margin; taps on it call onTap when one is given.
// Lengths are design units (width-scaled); the margin is in logical pixels. The child is
// clipped to a radius one pixel smaller than the card's.
#include "widgets/CustomSimpleCardWidget.h"

#include <functional>

class CustomCardWidget : public CustomSimpleCardWidget {
    Q_OBJECT
public:
    explicit CustomCardWidget(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setMargin(const QMargins& margin) { setOuterMargin(margin); }
    void setOnTap(std::function<void()> onTap);

protected:
    double childClipRadius() const override { return scaledRadius() - 1; }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onTap;
    bool _pressed = false;
};
