#pragma once
// How well a text stands out from the ground it is drawn on, as the contrast ratio of the two
// colours' relative luminance (1:1 to 21:1); 4.5:1 is the least for words a person has to read.
// The ground is read from the widget's picture, the text's colour from its style.
#include "widgets/CommonTextLabel.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace contrast {

inline constexpr double kReadable = 4.5;

inline double luminance(const QColor& c)
{
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

inline double ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the widget's box show in its window's picture: the ground behind
// its text, which covers only a part of the box. A part drawn into a tile's picture from a
// window that is never shown is read from that window.
inline QColor groundOf(const QWidget* w)
{
    QWidget* top = w->window();
    const QImage shot = top->grab(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000u];
    QRgb most = 0xFF000000u;
    int seen = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > seen) {
            seen = it.value();
            most = it.key();
        }
    return QColor::fromRgb(most);
}

// The contrast of the label's text colour, laid over its ground as far as it is opaque.
inline double ofText(const CommonTextLabel* label)
{
    const QColor ground = groundOf(label);
    const QColor text = label->style().color;
    const double a = text.alphaF();
    const QColor shown = QColor::fromRgbF(float(text.redF() * a + ground.redF() * (1 - a)),
                                          float(text.greenF() * a + ground.greenF() * (1 - a)),
                                          float(text.blueF() * a + ground.blueF() * (1 - a)));
    return ratio(shown, ground);
}

} // namespace contrast
