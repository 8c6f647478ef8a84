#pragma once
// Converts lengths of the 1920 x 1080 design into logical pixels of the current window.
// Widths, heights, radii, icons and fonts follow the width factor; only vertical spacers
// and the vertical parts of insets follow the height factor.
//
// Widgets never store scaled numbers: they register a small apply function with bind(),
// which runs at once and again after every change of the factors, so one resize
// re-applies every design size in one pass without rebuilding anything.
#include <QObject>
#include <QSizeF>

#include <functional>
#include <optional>

class QWidget;
class QLayout;

class SizeAdapter : public QObject {
    Q_OBJECT
public:
    static SizeAdapter* instance();

    // Design size (1920 x 1080 unless a window asks for another one).
    static void setDesignSize(const QSizeF& size);
    static QSizeF designSize();
    // Size of the window the factors follow, in logical pixels.
    static void setWindowSize(const QSizeF& size);
    static QSizeF windowSize();
    // Follows the given top-level window's size from now on.
    static void track(QWidget* window);

    static double widthFactor();
    static double heightFactor();
    static double fontFactor() { return widthFactor(); }

    // A design length (absent counts as 0) times the width factor.
    static double width(std::optional<double> designLength);
    // A vertical spacer or inset length times the height factor.
    static double height(double designLength);
    static double textSize(double designFontSize);

    // Rounded to whole logical pixels, for widget geometry.
    static int w(double designLength);
    static int h(double designLength);

    // Runs fn now and after every factor change for as long as owner lives.
    static void bind(QObject* owner, std::function<void()> fn);
    static void bindFixedWidth(QWidget* widget, double designWidth);
    // Widgets side by side in a column (captions, units) that share one width: the design's,
    // or the widest text among them where a language needs more.
    static void bindSharedWidth(const QList<QWidget*>& widgets, double designWidth);
    static void bindFixedHeight(QWidget* widget, double designHeight);
    static void bindFixedSize(QWidget* widget, double designWidth, double designHeight);
    // The widget's font in a design size; a style sheet that sets the widget's colour must not
    // set its font size as well.
    static void bindFontSize(QWidget* widget, double designFontSize);
    // The same with the pixel size cut from textSize (at least 1), as the cart texts have it.
    static void bindTextSize(QWidget* widget, double designFontSize);

signals:
    void factorsChanged();

private:
    SizeAdapter() = default;
    void update(const QSizeF& design, const QSizeF& window);

    QSizeF _design{1920, 1080};
    QSizeF _window{1920, 1080};
};
