/*
 * Holds one shared design size and window size and scales design lengths by their ratio. A resize
 * or show of a tracked window passes through setWindowSize() to update(), which emits
 * factorsChanged only when a size differs. Functions registered with bind() then run again. The
 * other bind helpers wrap bind() with a ready-made function, so a size set by hand on such a
 * widget is overwritten at the next change.
 */
#include "widgets/SizeAdapter.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

class WindowSizeTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            if (auto* w = qobject_cast<QWidget*>(watched))
                SizeAdapter::setWindowSize(w->size());
        }
        // False lets the window go on to handle the event itself.
        return false;
    }
};

} // namespace

SizeAdapter* SizeAdapter::instance()
{
    static SizeAdapter* adapter = new SizeAdapter;
    return adapter;
}

void SizeAdapter::setDesignSize(const QSizeF& size)
{
    // Both factors divide by the design size, so a zero or negative side is ignored.
    if (size.width() > 0 && size.height() > 0)
        instance()->update(size, instance()->_window);
}

QSizeF SizeAdapter::designSize()
{
    return instance()->_design;
}

void SizeAdapter::setWindowSize(const QSizeF& size)
{
    // An empty size is dropped and the last factors stay, instead of lengths shrinking to 0.
    if (size.width() > 0 && size.height() > 0)
        instance()->update(instance()->_design, size);
}

QSizeF SizeAdapter::windowSize()
{
    return instance()->_window;
}

void SizeAdapter::track(QWidget* window)
{
    if (!window)
        return;
    // The filter is a child of the window and is deleted with it.
    window->installEventFilter(new WindowSizeTracker(window));
    setWindowSize(window->size());
}

void SizeAdapter::update(const QSizeF& design, const QSizeF& window)
{
    if (design == _design && window == _window)
        return;
    // Both sizes are stored before the signal, because bound functions read the factors as they
    // run.
    _design = design;
    _window = window;
    emit factorsChanged();
}

double SizeAdapter::widthFactor()
{
    return instance()->_window.width() / instance()->_design.width();
}

double SizeAdapter::heightFactor()
{
    return instance()->_window.height() / instance()->_design.height();
}

double SizeAdapter::width(std::optional<double> designLength)
{
    return designLength.value_or(0.0) * widthFactor();
}

double SizeAdapter::height(double designLength)
{
    return designLength * heightFactor();
}

double SizeAdapter::textSize(double designFontSize)
{
    return designFontSize * fontFactor();
}

int SizeAdapter::w(double designLength)
{
    // With a window 1280 wide and a design of 1920, a length of 100 becomes 66.67 and rounds to
    // 67.
    return int(std::lround(width(designLength)));
}

int SizeAdapter::h(double designLength)
{
    return int(std::lround(height(designLength)));
}

void SizeAdapter::bind(QObject* owner, std::function<void()> fn)
{
    if (!owner || !fn)
        return;
    fn();
    // The owner is the connection's context: Qt disconnects when it is destroyed, so fn may keep a
    // raw pointer to it.
    connect(instance(), &SizeAdapter::factorsChanged, owner, std::move(fn));
}

void SizeAdapter::bindFixedWidth(QWidget* widget, double designWidth)
{
    bind(widget, [widget, designWidth] { widget->setFixedWidth(w(designWidth)); });
}

void SizeAdapter::bindSharedWidth(const QList<QWidget*>& widgets, double designWidth)
{
    if (widgets.isEmpty())
        return;
    // The first widget alone owns the binding, so the others must live at least as long as it
    // does.
    bind(widgets.front(), [widgets, designWidth] {
        int width = w(designWidth);
        for (const QWidget* widget : widgets)
            width = std::max(width, widget->sizeHint().width());
        for (QWidget* widget : widgets)
            widget->setFixedWidth(width);
    });
}

void SizeAdapter::bindFixedHeight(QWidget* widget, double designHeight)
{
    // Heights use the width factor too, so a box keeps its proportions when the window's shape
    // changes.
    bind(widget, [widget, designHeight] { widget->setFixedHeight(w(designHeight)); });
}

void SizeAdapter::bindFixedSize(QWidget* widget, double designWidth, double designHeight)
{
    bind(widget, [widget, designWidth, designHeight] { widget->setFixedSize(w(designWidth), w(designHeight)); });
}

void SizeAdapter::bindFontSize(QWidget* widget, double designFontSize)
{
    bind(widget, [widget, designFontSize] {
        QFont font = widget->font();
        font.setPixelSize(std::max(1, w(designFontSize)));
        widget->setFont(font);
    });
}

void SizeAdapter::bindTextSize(QWidget* widget, double designFontSize)
{
    bind(widget, [widget, designFontSize] {
        QFont font = widget->font();
        // The cast cuts the fraction where bindFontSize rounds: size 10 at a factor of 2/3 gives 6
        // here, 7 there.
        font.setPixelSize(std::max(1, int(textSize(designFontSize))));
        widget->setFont(font);
    });
}

#include "moc_SizeAdapter.cpp"
