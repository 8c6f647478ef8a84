#pragma once
// A selection picture that only shows a state: one asset when selected, another otherwise, with a
// vector stand-in of its shape while the asset is missing. It handles no taps: the owner wraps it
// in a tappable container. The named selectors below give it their look.
#include "widgets/SelectionDrawing.h"

#include <QWidget>

class AssetIconWidget;

struct SelectorLook {
    SelectionShape shape;
    int size;
    const char* selectedAsset;
    const char* unselectedAsset;
};

class SelectorWidget : public QWidget {
    Q_OBJECT
public:
    SelectorWidget(const SelectorLook& look, bool selected, QWidget* parent = nullptr);

    bool selected() const { return _selected; }
    void setSelected(bool selected);
    QString assetPath() const;

private:
    SelectorLook _look;
    bool _selected;
    AssetIconWidget* _icon;
};
