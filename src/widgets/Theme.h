#pragma once
// The program's colours, in one place. Pages and widgets name a colour from here instead
// of writing its value; style sheets take it through css().
#include <QColor>
#include <QString>

namespace Theme {

// The primary colour of the whole program (title bars, highlighted buttons, selections).
inline constexpr QRgb primary = 0xFF6C7DFF;
// Pressed or hovered primary buttons.
inline constexpr QRgb primaryPressed = 0xFF4F63FC;
// Figures and headings of the workbench.
inline constexpr QRgb workbenchBlue = 0xFF2A7FFF;
// Warnings: discounts and refunds, the unbind button.
inline constexpr QRgb warning = 0xFFFF5B3C;
// Secondary texts beside a main text (roles, values, arrows).
inline constexpr QRgb secondaryText = 0xFF8A8F99;
// Quiet texts of placeholder pages.
inline constexpr QRgb quietText = 0xFF909399;
// The home page's menu column.
inline constexpr QRgb menuBackground = 0xFF15171C;
// The menu's entries not chosen: light enough to read on the menu column (over 4.5:1).
inline constexpr QRgb menuText = 0xFF8C8C8C;
// The bar under a recognised goods' picture, dark enough for its white texts (over 4.5:1).
inline constexpr QRgb recognitionBar = 0xFF2F6AE0;
// The dark category bars of the goods lists and the dark grounds of the goods choice grids.
inline constexpr QRgb darkBar = 0xFF2F3136;
// Page backgrounds behind cards.
inline constexpr QRgb pageBackground = 0xFFEDEFF2;
// The member tile of the cashier screens.
inline constexpr QRgb amber = 0xFFFFB020;
// The settle tile and the amount to pay.
inline constexpr QRgb payRed = 0xFFFF3B30;
// Main texts on light cards and dialogs.
inline constexpr QRgb textDark = 0xFF333333;
// Hints, units and struck prices on light grounds.
inline constexpr QRgb hintGrey = 0xFF999999;
// Stock warnings, refund amounts and other alerts in dialogs and order cards.
inline constexpr QRgb alertRed = 0xFFFF4D4F;
// The grey boxes holding an entered figure.
inline constexpr QRgb greyBox = 0xFFF5F5F5;
// The mark on a cart, table or page whose payment got no answer: dark enough on its ground
// to read at the smallest window (over 4.5:1).
inline constexpr QRgb unknownMark = 0xFFC62828;
inline constexpr QRgb unknownMarkGround = 0xFFFFEBEE;
// The settlement's badge of a reduction made: white figures read on it (over 4.5:1).
inline constexpr QRgb reductionBadge = 0xFFCC3333;

// "#RRGGBB" for a style sheet.
inline QString css(QRgb colour)
{
    return QColor(colour).name();
}

// A style sheet that only sets the text colour, and the font size in pixels when given.
inline QString textSheet(QRgb colour, int fontPx = 0)
{
    QString sheet = QStringLiteral("color: %1;").arg(css(colour));
    if (fontPx > 0)
        sheet += QStringLiteral(" font-size: %1px;").arg(fontPx);
    return sheet;
}

} // namespace Theme
