#pragma once
// The primary colour (Theme::primary) and its ten shades 50 ... 900.
#include "widgets/Theme.h"

#include <QColor>

#include <map>

struct MaterialColor {
    QColor primary;
    std::map<int, QColor> shades;

    QColor shade(int number) const;
};

class MaterialColorUtil {
public:
    static constexpr QRgb kPrimary = Theme::primary;
    static MaterialColor createMaterialColor();
};
