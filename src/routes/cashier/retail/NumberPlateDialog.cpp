/*
 * Sets up the shared keypad dialog for a whole number of at most four digits and hands the typed
 * text back to the caller that awaits it.
 */
#include "routes/cashier/retail/NumberPlateDialog.h"

#include "routes/cashier/common/CashierDialogOpener.h"

namespace {

constexpr int kPlateDigits = 4;

} // namespace

NumberPlateDialog::NumberPlateDialog(QWidget* parent)
    : KeypadAmountDialog(kPlateDigits, 0, QStringLiteral("number"), std::nullopt, parent)
{
    setObjectName(QStringLiteral("NumberPlateDialog"));
    CashierDialogOpener::initImages();
}

void NumberPlateDialog::confirm()
{
    // The result stays text and is not turned into a number, so a plate typed as 0012 keeps its
    // leading zeros.
    closeWith(textFieldController()->text());
}

QWidget* NumberPlateDialog::buildChildWidget()
{
    KeypadCardLook look;
    look.titleKey = QStringLiteral("str_haomapai");
    look.hintKey = QStringLiteral("str_qsrhmp");
    look.closeIconSize = 48;
    look.closeIconInsets = DesignInsets{0, 0, 28, 0};
    look.closeIconName = QStringLiteral("numberPlateClose");
    return buildTitledCard(look);
}

QCoro::Task<std::optional<QString>> NumberPlateDialog::show(QWidget* context)
{
    auto* dialog = new NumberPlateDialog;
    return showForValue<QString>(context, dialog);
}

#include "moc_NumberPlateDialog.cpp"
