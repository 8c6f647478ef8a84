/*
 * Puts a title and a hint on the keypad amount dialog and closes it with the parsed number. show
 * awaits that number through showForValue, while confirm decides whether the entry may leave the
 * dialog.
 */
#include "routes/cashier/common/GoodsWithNoCodeDialog.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "utils/SafeUtil.h"

namespace {

constexpr int kNoCodeAmountIntegers = 5;
constexpr int kNoCodeAmountDecimals = 2;

} // namespace

GoodsWithNoCodeDialog::GoodsWithNoCodeDialog(QWidget* parent)
    : KeypadAmountDialog(kNoCodeAmountIntegers, kNoCodeAmountDecimals, QStringLiteral("price"), std::nullopt, parent)
{
    CashierDialogOpener::initImages();
}

void GoodsWithNoCodeDialog::confirm()
{
    // The test is whether a number could be parsed, not what it is, so 0 passes. Without one a
    // message appears and the dialog stays open for another try.
    const std::optional<double> amount = SafeUtil::parseDouble(textFieldController()->text());
    if (!amount) {
        ToastMan::show(Messages::text(QStringLiteral("str_jebnwk")), this);
        return;
    }
    // Passes on a plain double, the type show asks showForValue for.
    closeWith(*amount);
}

QWidget* GoodsWithNoCodeDialog::buildChildWidget()
{
    KeypadCardLook look;
    look.titleKey = QStringLiteral("str_wumashangping");
    look.hintKey = QStringLiteral("str_qsrwmspje");
    look.closeIconSize = 40;
    look.closeIconInsets = DesignInsets{0, 8, 8, 0};
    return buildTitledCard(look);
}

QCoro::Task<std::optional<double>> GoodsWithNoCodeDialog::show(QWidget* context)
{
    auto* dialog = new GoodsWithNoCodeDialog;
    return showForValue<double>(context, dialog);
}

#include "moc_GoodsWithNoCodeDialog.cpp"
