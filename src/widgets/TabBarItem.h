#pragma once
// One entry of the main menu: a tappable column 110 high with the 30 x 30 icon and, 10
// below it, the title (primary colour when selected, grey otherwise), and an optional red
// dot. A hidden entry takes no space.
#include "widgets/InkWell.h"

class AssetIconWidget;
class CommonTextLabel;

struct TabBarItemValues {
    QString selectedIcon;
    QString icon;
    QString title;
    bool selected = false;
    std::function<void()> onTap;
    std::optional<bool> visible; // absent counts as true
    std::optional<bool> showBadge; // absent counts as false
};

class TabBarItem : public InkWell {
    Q_OBJECT
public:
    explicit TabBarItem(const TabBarItemValues& values, QWidget* parent = nullptr);

    // The owner's rebuild with new values.
    void setValues(const TabBarItemValues& values);
    const TabBarItemValues& values() const { return _values; }
    bool badgeShown() const { return _values.showBadge.value_or(false); }
    QString shownIcon() const;
    QColor titleColor() const;
    CommonTextLabel* titleLabel() const { return _title; }
    QRectF badgeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    TabBarItemValues _values;
    AssetIconWidget* _icon;
    CommonTextLabel* _title;
};
