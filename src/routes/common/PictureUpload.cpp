/*
 * Sends one picked file through the upload handler on behalf of a page and reduces the list of
 * results to a single address or none.
 */
#include "routes/common/PictureUpload.h"

#include "http/CommonImageUploadHandler.h"
#include "languagepack/Messages.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/ToastMan.h"

#include <QPointer>

namespace pictureupload {

QCoro::Task<std::optional<QString>> uploadOne(BaseWidget* page, QString file)
{
    // The page may be destroyed during the await; this pointer then turns null, and the page is
    // not touched again.
    const QPointer<BaseWidget> self(page);
    self->showLoading();
    CommonImageUploadHandler uploader({file});
    const auto results = co_await uploader.upload();
    if (!self)
        co_return std::nullopt;
    self->hideLoading();
    if (!results || results->isEmpty() || !results->first().success)
        co_return std::nullopt;
    const QString url = results->first().url.value_or(QString());
    if (url.isEmpty()) {
        ToastMan::show(Messages::text("str_qingqiushibai"), self->window());
        co_return std::nullopt;
    }
    co_return url;
}

} // namespace pictureupload
