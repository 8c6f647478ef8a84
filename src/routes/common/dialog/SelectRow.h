#pragma once
// One 80-high row of the select dialogs: a text at the left, the mark icon at the right and a
// thin rule below; a tap calls onTap.
#include "routes/base/TapArea.h"

class AssetIconWidget;

class SelectRow : public TapArea {
    Q_OBJECT
public:
    SelectRow(const QString& text, bool marked, std::function<void()> onTap, QWidget* parent = nullptr);

    bool isMarked() const { return _marked; }
    void setMarked(bool marked);

private:
    bool _marked;
    AssetIconWidget* _icon;
};
