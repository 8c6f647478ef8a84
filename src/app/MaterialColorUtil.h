#pragma once
// The primary colour 0xFF6C7DFF and its ten shades 50 ... 900.
#include <QColor>

#include <map>

struct MaterialColor {
    QColor primary;
    std::map<int, QColor> shades;

    QColor shade(int number) const;
};

class MaterialColorUtil {
public:
    static constexpr QRgb kPrimary = 0xFF6C7DFF;
    static MaterialColor createMaterialColor();
};
