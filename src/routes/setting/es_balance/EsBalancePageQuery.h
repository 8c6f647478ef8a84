#pragma once
// The list query of a scale upload page: a page query named "doQuery".
#include "routes/base/PageQuery.h"

template <class T, class Page>
void runEsBalancePageQuery(Page* page, QCoro::Task<T> (*query)(), std::function<void(Page*, T)> apply)
{
    runPageQuery<T, Page>(page, query, std::move(apply), QStringLiteral("doQuery"));
}
