#pragma once
// A filled box with rounded corners and an optional border around one child, which is
// clipped to the same corners so a child with a background never paints over them.
// Lengths are design units, width-scaled; an absent width or height lets the box stretch.
#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

class CustomSimpleCardWidget : public QWidget {
    Q_OBJECT
public:
    explicit CustomSimpleCardWidget(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return _child.data(); }
    void setDesignSize(std::optional<double> width, std::optional<double> height);
    void setRadius(double designRadius);
    double radius() const { return _radius; }
    void setColor(const QColor& color);
    QColor color() const { return _color; }
    void setBorder(const QColor& color, double designWidth);

protected:
    // Room around the box, in logical pixels (the box and child lie inside it).
    void setOuterMargin(const QMargins& margin);
    QMargins outerMargin() const { return _margin; }
    // The rounded box in the card's coordinates.
    QRectF boxRect() const;
    // Corner radius of the box in logical pixels, and of the clip around the child.
    double scaledRadius() const;
    virtual double childClipRadius() const { return scaledRadius(); }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySizes();
    void updateChildClip();

    QPointer<QWidget> _child; // callers may delete the child themselves
    std::optional<double> _width;
    std::optional<double> _height;
    double _radius = 0;
    QColor _color = Qt::white;
    QColor _borderColor = Qt::transparent;
    double _borderWidth = 0;
    QMargins _margin;
};
