#pragma once
// One 80-high row of the select dialogs: a text at the left, the mark icon at the right and a
// thin rule below; a tap calls onTap.
#include "routes/base/TapArea.h"

#include <QList>

#include <utility>

class AssetIconWidget;
class QScrollArea;

class SelectRow : public TapArea {
    Q_OBJECT
public:
    SelectRow(const QString& text, bool marked, std::function<void()> onTap, QWidget* parent = nullptr);

    // A scrolling column of rows, one per (text, marked) pair; tapping row i calls onTap(i).
    // The rows are appended to `out`.
    static QScrollArea* column(const QList<std::pair<QString, bool>>& rows, const std::function<void(int)>& onTap,
                               QList<SelectRow*>& out, QWidget* parent);

    bool isMarked() const { return _marked; }
    void setMarked(bool marked);

private:
    bool _marked;
    AssetIconWidget* _icon;
};
