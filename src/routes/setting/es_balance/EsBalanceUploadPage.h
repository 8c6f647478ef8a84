#pragma once
// The frame of the label upload pages: the upload's title, its overlay while the scale takes
// the label, the outcome as a toast, and the transfer ended with the page.
#include "routes/setting/es_balance/EsBalanceFormPage.h"

#include <QPointer>

class EsBalanceUploadPage : public EsBalanceFormPage {
    Q_OBJECT
protected:
    using EsBalanceFormPage::EsBalanceFormPage;

    QString buildTitleString() override;
    void dispose() override;

    // Shows the overlay and ends an upload still running; the page then keeps the new one.
    void beginUpload();
    void keepTransfer(QObject* transfer) { _transfer = transfer; }
    // Hides the overlay and toasts how the upload ended.
    void finishUpload(const QString& text);

private:
    QPointer<QObject> _transfer;
};
