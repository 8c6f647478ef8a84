#pragma once
// The list query of a scale upload page, written once: the page's loading overlay while it
// runs, the error toasted on failure, the answer handed to the page while it lives.
#include "common/DetachedTask.h"
#include "routes/base/ToastMan.h"

#include <QCoroTask>
#include <QPointer>

#include <exception>
#include <functional>
#include <optional>

template <class T, class Page>
void runEsBalancePageQuery(Page* page, QCoro::Task<T> (*query)(), std::function<void(Page*, T)> apply)
{
    auto run
        = [](QPointer<Page> self, QCoro::Task<T> (*request)(), std::function<void(Page*, T)> take) -> QCoro::Task<> {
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
        self->hideLoading();
        if (failure) {
            ToastMan::showErrorMessage(failure, self);
            co_return;
        }
        take(self.data(), std::move(*answer));
    };
    startDetached(run(page, query, std::move(apply)), page, QStringLiteral("doQuery"));
}
