/*
 * Shows a fixed message and closes itself on a single-shot timer. The static show pushes a new
 * dialog on the root navigator found from the context widget; initState then starts the countdown,
 * and buildChildWidget supplies the label.
 */
#include "routes/callnumber/widget/FoodPreparedToastDialog.h"

#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "widgets/SizeAdapter.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

FoodPreparedToastDialog::FoodPreparedToastDialog(QWidget* parent) : BaseCenterDialog(false, parent)
{
    setObjectName(QStringLiteral("FoodPreparedToastDialog"));
}

void FoodPreparedToastDialog::show(QWidget* context)
{
    // Without a navigator above context no dialog is created and the call does nothing.
    if (Navigator* root = Navigator::rootOf(context))
        root->showDialog(new FoodPreparedToastDialog, false, Qt::transparent);
}

void FoodPreparedToastDialog::initState()
{
    BaseCenterDialog::initState();
    QPointer<FoodPreparedToastDialog> self(this);
    QTimer::singleShot(kCloseAfterMs, this, [self] {
        // The dialog may have been disposed of before the time is up, so it is closed only if it
        // still exists and is not disposed.
        if (self && !self->isDisposed())
            self->closeWith();
    });
}

QWidget* FoodPreparedToastDialog::buildChildWidget()
{
    auto* box = new QLabel(Messages::text(QStringLiteral("str_call_number_kds_prepare_success")));
    box->setObjectName(QStringLiteral("foodPreparedText"));
    box->setAlignment(Qt::AlignCenter);
    SizeAdapter::bind(box, [box] {
        box->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: #38CB89; "
                                          "border-radius: %1px; padding: %2px %3px; font-size: %4px; }")
                               .arg(SizeAdapter::w(12))
                               .arg(SizeAdapter::w(28))
                               .arg(SizeAdapter::w(48))
                               .arg(SizeAdapter::w(28)));
    });
    return box;
}

#include "moc_FoodPreparedToastDialog.cpp"
