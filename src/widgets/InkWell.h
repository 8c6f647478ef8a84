#pragma once
// The tap surface behind the shared click containers and buttons: a press and release
// inside the tap area is a tap, a press held for half a second is a long press (and then
// no tap). Every tap is passed on at once: two quick clicks are two taps. It paints the
// pressed (and optionally hovered) highlight in the rounded tap area; subclasses paint
// their fill and border around it.
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

class InkWell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    explicit InkWell(QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap);
    void setOnLongPress(std::function<void()> onLongPress);
    bool hasTap() const { return bool(_onTap); }
    bool isPressed() const { return _pressed; }
    bool isHovered() const { return _hovered; }
    // Whether the pressed or hovered highlight is drawn now.
    bool showsHighlight() const { return overlayColor().has_value(); }

protected:
    // The area that answers taps and shows the highlight, in widget coordinates.
    virtual QRectF tapRect() const { return QRectF(rect()); }
    virtual double tapRadius() const { return 0; }
    // Colour drawn over the tap area while pressed (or hovered); absent: none.
    virtual std::optional<QColor> overlayColor() const;

    // Paints the pressed or hovered overlay in the tap area.
    void paintOverlay(class QPainter& painter) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    std::optional<QColor> _highlightColor;
    std::optional<QColor> _hoverColor;

private:
    void press(QMouseEvent* event);

    std::function<void()> _onTap;
    std::function<void()> _onLongPress;
    QTimer* _longPressTimer;
    bool _pressed = false;
    bool _longPressed = false;
    bool _hovered = false;
};
