/*
 * Both functions end a failed page request; the callback form holds its page weakly, so it may be
 * called after the page has gone.
 */
#include "routes/base/PageFailure.h"

#include "http/HttpError.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/ToastMan.h"

#include <QPointer>

void showPageFailure(BaseWidget* page, const HttpError& error)
{
    page->hideLoading();
    ToastMan::showErrorMessage(error, page);
}

std::function<void(const HttpError&)> pageFailure(BaseWidget* page, std::function<void(const HttpError&)> then)
{
    return [self = QPointer<BaseWidget>(page), then = std::move(then)](const HttpError& error) {
        if (!self)
            return;
        showPageFailure(self, error);
        // Tested again, so that `then` does not run for a page destroyed during the toast call.
        if (self && then)
            then(error);
    };
}
