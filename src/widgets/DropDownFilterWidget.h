#pragma once
// An animated drop-down panel laid over a list just below its filter bar: the backdrop
// darkens to 26 % black while the panel grows downwards (200 ms, ease-in), and both go
// away again when it closes. While closed, the panel's children are not built and the
// overlay takes no part in layout or hit testing. Put it in a stack over the list.
#include <QPointer>
#include <QWidget>

#include <functional>

class DropDownFilterWidget;
class QVariantAnimation;

class DropDownFilterController {
public:
    // Opens the panel when attached and closed; otherwise nothing.
    void show();
    // Closes the panel when attached and open; otherwise nothing.
    void dismiss();
    bool isAttached() const { return !_state.isNull(); }

private:
    friend class DropDownFilterWidget;
    QPointer<DropDownFilterWidget> _state;
};

class DropDownFilterWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 200;

    using ChildrenBuilder = std::function<QList<QWidget*>()>;

    DropDownFilterWidget(std::function<void(bool)> onExpansionChanged, ChildrenBuilder children,
                         DropDownFilterController* controller, QWidget* parent = nullptr);

    bool isExpanded() const { return _isExpanded; }
    bool showBackdrop() const { return _showBackdrop; }
    // The current height factor (0 hidden ... 1 whole panel).
    double heightFactor() const;
    QColor backdropColor() const;
    // True while not expanded and the animation rests at its start.
    bool isClosed() const;
    QWidget* panel() const { return _panel; }
    bool isAnimating() const;

    // Opens or closes, reversing a running animation from where it is.
    void handleTap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildChildren();
    void dropChildren();
    void placePanel();
    void setShowBackdrop(bool show);

    std::function<void(bool)> _onExpansionChanged;
    ChildrenBuilder _children;
    bool _isExpanded = false;
    bool _showBackdrop = false;
    bool _pressed = false;
    QVariantAnimation* _animation;
    QWidget* _panel;
};
