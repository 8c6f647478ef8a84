#pragma once
// A page's server query, written once: the page's loading overlay while it runs (when asked),
// the error toasted on failure, the answer handed to the page while it lives. The query is
// started after the overlay shows; a failure is also handed to onFailure when one is given.
#include "common/DetachedTask.h"
#include "routes/base/ToastMan.h"

#include <QCoroTask>
#include <QPointer>

#include <exception>
#include <functional>
#include <optional>

template <class T, class Page, class Query>
void runPageQuery(Page* page, Query query, std::function<void(Page*, T)> take, const QString& step, bool overlay = true,
                  std::function<void(Page*)> onFailure = {})
{
    auto run = [](QPointer<Page> self, Query request, std::function<void(Page*, T)> apply, bool showLoading,
                  std::function<void(Page*)> failed) -> QCoro::Task<> {
        if (showLoading)
            self->showLoading();
        std::optional<T> answer;
        std::exception_ptr failure;
        try {
            answer = co_await request();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return; // the page went away meanwhile
        if (showLoading)
            self->hideLoading();
        if (failure) {
            ToastMan::showErrorMessage(failure, self);
            if (failed)
                failed(self.data());
            co_return;
        }
        apply(self.data(), std::move(*answer));
    };
    startDetached(run(page, std::move(query), std::move(take), overlay, std::move(onFailure)), page, step);
}
