#pragma once
// The title bar and bottom bar shared by the select dialogs and the catalogue pickers, and
// the mark icon of their rows.
#include <QString>

#include <functional>

class AssetIconWidget;
class QWidget;

class SelectDialogBars {
public:
    static constexpr const char* kSelectedIcon = "images/icon_common_selected.png";
    static constexpr const char* kUnselectedIcon = "images/icon_common_unselect.png";

    // 80 high: the title at the left, the close icon at the top right. The close icon is
    // named "closeIcon" so callers and tests can find it.
    static QWidget* titleBar(const QString& title, std::function<void()> onClose, QWidget* parent = nullptr);
    // 100 high: cancel (outlined) and confirm (filled, the text of confirmKey), of equal width
    // and 64 high, named "cancelButton" and "confirmButton".
    static QWidget* bottomBar(std::function<void()> onCancel, std::function<void()> onConfirm,
                              QWidget* parent = nullptr, const char* confirmKey = "str_queding");
    // The 30 x 30 mark of a row.
    static AssetIconWidget* markIcon(bool marked, QWidget* parent = nullptr);
    static void setMarked(AssetIconWidget* icon, bool marked);
};
