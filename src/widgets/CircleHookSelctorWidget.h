#pragma once
// A 24 x 24 selection picture, "images/icon_selected.png" when selected and "images/icon_un_select.png" otherwise. It
// handles no taps: the owner wraps it in a tappable container.
#include <QWidget>

class AssetIconWidget;

class CircleHookSelctorWidget : public QWidget {
    Q_OBJECT
public:
    explicit CircleHookSelctorWidget(bool selected, QWidget* parent = nullptr);

    bool selected() const { return _selected; }
    void setSelected(bool selected);
    QString assetPath() const;

private:
    bool _selected;
    AssetIconWidget* _icon;
};
