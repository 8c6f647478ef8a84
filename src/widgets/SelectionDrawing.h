#pragma once
// Vector stand-ins for the selection pictures, and the tint each selector applies.
#include "widgets/AssetIconWidget.h"

#include <optional>

enum class SelectionShape { Circle, CircleHook, Square };

class SelectionDrawing {
public:
    static std::optional<QColor> tint(SelectionShape shape, bool selected);
    static AssetIconWidget::Fallback fallback(SelectionShape shape, bool selected);
};
