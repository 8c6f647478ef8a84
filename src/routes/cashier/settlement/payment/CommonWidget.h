#pragma once
// Builders shared by the payment success dialogs (the success band) and the settings pages
// (a tappable choice row, an input row and a divider line).
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

class CommonWidget {
public:
    // Dark band with the success mark and a white text ("str_shouyinchengong" by default).
    static QWidget* buildSuccessHeader(std::optional<QString> text = std::nullopt, QWidget* parent = nullptr);
    // Label on the left, the value (or the hint in grey) on the right and an arrow; a tap
    // takes the focus from the current field first.
    static QWidget* createLeftAndRightChoiceLabel(QColor arrowColor, QWidget* context, const QString& hint,
                                                  const QString& label, std::function<void()> onTap,
                                                  const std::optional<QString>& value);
    // Label on the left and a borderless right-aligned field that reports every change.
    static QWidget* createLeftAndRightInputLabel(const QString& hint, std::function<void(const QString&)> onChanged,
                                                 const QString& label, const std::optional<QString>& value,
                                                 bool showDivider = true, QWidget* parent = nullptr);
    static QWidget* createDividerLine(QWidget* parent = nullptr);
};
