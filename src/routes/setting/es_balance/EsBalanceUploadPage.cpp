/*
 * Starts and ends one label upload; the QPointer clears itself when its object dies, so deleting a
 * transfer that has already gone is a plain delete of null.
 */
#include "routes/setting/es_balance/EsBalanceUploadPage.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"

QString EsBalanceUploadPage::buildTitleString()
{
    return Messages::text("str_shangchuanbiaoqian");
}

void EsBalanceUploadPage::dispose()
{
    delete _transfer;
    EsBalanceFormPage::dispose();
}

void EsBalanceUploadPage::beginUpload()
{
    showLoading();
    delete _transfer;
}

void EsBalanceUploadPage::finishUpload(const QString& text)
{
    hideLoading(true);
    ToastMan::show(text, this);
}

#include "moc_EsBalanceUploadPage.cpp"
