#pragma once
// The body shared by the menu and pay-mode tab items: a 30 x 30 icon centred above its
// title (size 16, centred), 10 apart, the pair centred in an item of the given height.
#include <QColor>
#include <QString>

class AssetIconWidget;
class CommonTextLabel;
class QWidget;

struct IconTitleColumn {
    AssetIconWidget* icon;
    CommonTextLabel* title;

    static IconTitleColumn build(QWidget* item, const QString& icon, const QString& title, const QColor& titleColor,
                                 double height);
};
