#pragma once
// Pieces every cashier page repeats: the tiles of the operation column (with an optional
// count badge), the bar of the logged-in member and the block with the shop and cashier
// names. The builders keep nothing; the member bar follows the member controller.
#include <QCoroTask>
#include <QColor>
#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class RawKeyboardTextField;
class TextFieldController;

class CashierCommonWidget {
public:
    // Opens the member detail dialog for a phone and completes when it closes; the member
    // screens install it.
    using MemberInfoDialogOpener = std::function<QCoro::Task<>(QWidget* context, QString phone, bool editable)>;
    static void setMemberInfoDialogOpener(MemberInfoDialogOpener opener);

    // A tile 80 high: icon at the left, label at the right; the badge shows a count other
    // than 0. Not visible: hidden, so it takes no space in its column.
    static QWidget* buildCashierOperationButton(const QColor& backgroundColor, const QString& iconAsset,
                                                std::function<void()> onTap, const QString& text,
                                                std::optional<int> number = std::nullopt, bool visible = true);
    // How a disabled restaurant tile shows: left out of its column, or kept in place with its
    // disabled icon, dimmed text and disabled colour, ignoring taps.
    enum class DisabledTile { LeftOut, Dimmed };
    // The same tile without badge; disabled tiles take no space unless Dimmed. No colour: dark grey.
    static QWidget* buildRestaurantOperationButton(std::optional<QColor> backgroundColor, bool disabled,
                                                   const QString& disabledIconAsset, const QString& iconAsset,
                                                   std::function<void()> onTap, const QString& text,
                                                   std::optional<QColor> disBgColor = std::nullopt,
                                                   QMargins margin = {},
                                                   DisabledTile disabledTile = DisabledTile::LeftOut);
    // The bar of the logged-in member (hidden while none is logged in).
    static QWidget* buildMemberInfoLabel();
    // The shop name over "Cashier" and the user's name, read now.
    static QWidget* buildShopAndUserInfo();
    // The dark block 80 high over a cart: shop and cashier at the left, the scanner field at
    // the right; the block is named blockName (its style sheet selects it by that name).
    struct ScanHead {
        QWidget* block = nullptr;
        RawKeyboardTextField* field = nullptr;
    };
    static ScanHead buildScanHead(QWidget* parent, const QString& blockName, TextFieldController* controller,
                                  std::function<void()> onSubmit);

    // The member's points rounded to a whole number ("13" for 12.5); none counts as 0.
    static QString pointsText(std::optional<double> point);
    // "<symbol> 60.50".
    static QString balanceText(double balance);
};
