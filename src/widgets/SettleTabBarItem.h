#pragma once
// One pay-mode entry of the settlement page: a tappable column 100 high, filled with the
// primary colour when selected, with the 30 x 30 icon and the title in white 10 below it. A menu
// too short for all its entries at that height makes them lower, down to what they hold.
#include "widgets/InkWell.h"
#include "widgets/Theme.h"

class AssetIconWidget;
class CommonTextLabel;

struct SettleTabBarItemValues {
    QString selectedIcon;
    QString icon;
    QString title;
    bool selected = false;
    std::function<void()> onTap;
};

class SettleTabBarItem : public InkWell {
    Q_OBJECT
public:
    explicit SettleTabBarItem(const SettleTabBarItemValues& values, QWidget* parent = nullptr);

    void setValues(const SettleTabBarItemValues& values);
    const SettleTabBarItemValues& values() const { return _values; }
    QString shownIcon() const { return _values.selected ? _values.selectedIcon : _values.icon; }
    QColor fillColor() const { return _values.selected ? QColor(Theme::primary) : QColor(Qt::transparent); }

    // The design's height: a menu with the room gives it.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr double kDesignHeight = 100;
    static constexpr double kSideRoom = 8; // between the words and the tab's sides

    // Whether the words are in the tab's column under the picture (a pay way with a picture).
    bool wordsLaidOut() const;
    void placeWords();

    void apply();
    int leastHeight() const;

    SettleTabBarItemValues _values;
    AssetIconWidget* _icon;
    QWidget* _gap; // between the picture and the words
    CommonTextLabel* _title;
};
