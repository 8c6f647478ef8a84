/*
 * Lays out the amounts shown after a payment or refund has gone through. Each constructor keeps
 * its param, passes a design size to PaySuccessDialog and sets an object name; buildRows then
 * fills the column it is handed from that kept param. Mobile, stored value and cash share
 * addAmountRows, while sign-bill and refund add their rows one by one. Nothing is computed here
 * but the sign of a refund.
 */
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* bigLine(const QString& text, QRgb colour, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(Theme::textSheet(colour, SizeAdapter::w(34)));
    return label;
}

} // namespace

// At a design height of 704 this is the tallest of the five: two large lines and a divider sit
// above the three shared rows.
CashPaySuccessDialog::CashPaySuccessDialog(CashPaySuccessDialogParam param, QWidget* parent)
    : PaySuccessDialog(576, 704, std::nullopt, parent)
    , _param(std::move(param))
{
    setObjectName(QStringLiteral("CashPaySuccessDialog"));
}

void CashPaySuccessDialog::buildRows(QVBoxLayout* column)
{
    // The labels get no parent here; the layout they are added to gives them to its widget, which
    // then owns and deletes them.
    column->addWidget(bigLine(
        punctuation::captioned(Messages::text(QStringLiteral("str_shoukuanjines")), money(_param.collectionAmount)),
        0xFF333333, "collectionAmount", nullptr));
    column->addWidget(
        bigLine(punctuation::captioned(Messages::text(QStringLiteral("str_zhaolin")), money(_param.changeAmount)),
                Theme::warning, "changeAmount", nullptr));
    auto* fade = new QWidget;
    // The line is nothing but its style sheet background, so the attribute makes the style paint
    // it on this bare widget.
    fade->setAttribute(Qt::WA_StyledBackground);
    // Not scaled, unlike the gaps around it, so the line stays one pixel high at whatever scale.
    fade->setFixedHeight(1);
    fade->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 transparent, "
                                       "stop:0.5 #DDDDDD, stop:1 transparent);"));
    column->addSpacing(SizeAdapter::h(16));
    column->addWidget(fade);
    column->addSpacing(SizeAdapter::h(16));
    addAmountRows(column, _param);
}

MobilePaySuccessDialog::MobilePaySuccessDialog(MobilePaySuccessDialogParam param, QWidget* parent)
    : PaySuccessDialog(576, 550, std::nullopt, parent)
    , _param(std::move(param))
{
    setObjectName(QStringLiteral("MobilePaySuccessDialog"));
}

void MobilePaySuccessDialog::buildRows(QVBoxLayout* column)
{
    addAmountRows(column, _param);
}

StoredValuePaySuccessDialog::StoredValuePaySuccessDialog(StoredValuePaySuccessDialogParam param, QWidget* parent)
    : PaySuccessDialog(576, 600, std::nullopt, parent)
    , _param(std::move(param))
{
    setObjectName(QStringLiteral("StoredValuePaySuccessDialog"));
}

void StoredValuePaySuccessDialog::buildRows(QVBoxLayout* column)
{
    addAmountRows(column, _param);
    // The balance is shown as the param holds it; the paid amount is not taken off here, so the
    // caller must pass the final figure.
    addRow(column, "str_chuzhiyuee", money(_param.balance), "balance");
}

SignBillPaySuccessDialog::SignBillPaySuccessDialog(SignBillPaySuccessDialogParam param, QWidget* parent)
    : PaySuccessDialog(576, 500, std::nullopt, parent)
    , _param(std::move(param))
{
    setObjectName(QStringLiteral("SignBillPaySuccessDialog"));
}

void SignBillPaySuccessDialog::buildRows(QVBoxLayout* column)
{
    addRow(column, "str_qiandanjine", money(_param.paidAmount), "paidAmount");
}

// The only kind that gives the base a header text; it is looked up while the dialog is
// constructed, so a later language change does not reach it.
RefundSuccessDialog::RefundSuccessDialog(RefundSuccessDialogParam param, QWidget* parent)
    : PaySuccessDialog(576, 600, Messages::text(QStringLiteral("str_tuihuochengong")), parent)
    , _param(std::move(param))
{
    setObjectName(QStringLiteral("RefundSuccessDialog"));
}

void RefundSuccessDialog::buildRows(QVBoxLayout* column)
{
    // Both amounts go out: one form, the sign before the symbol.
    const auto out = [](std::optional<double> amount) {
        // The amount is negated before it is formatted: 25.5 goes in as -25.5. A missing amount
        // counts as 0.
        return NumberUtil::money(ArithmeticComputor::multiply(-1.0, amount.value_or(0.0)), Constant::rmb_sysbol());
    };
    addRow(column, "str_yinshoujine", out(_param.totalAmount), "totalAmount");
    // A refund never shows a discount.
    addRow(column, "str_youhuijine", money(0.0), "discountAmount");
    addRow(column, "str_shishoujine", out(_param.paidAmount), "paidAmount");
}

#include "moc_PaySuccessDialogs.cpp"
