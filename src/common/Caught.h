#pragma once
// Awaits a task and keeps its failure as a value, for a caller that still has work to do
// (check that its page lives, hide an overlay) before it reports the failure.
#include <QCoroTask>

#include <exception>
#include <optional>

namespace caughtdetail {
template <class T>
struct Slot {
    using type = std::optional<T>;
};
template <class T>
struct Slot<std::optional<T>> {
    using type = std::optional<T>;
};
} // namespace caughtdetail

template <class T>
struct Caught {
    // The answer; none on failure (or when the task itself gave none).
    typename caughtdetail::Slot<T>::type value;
    std::exception_ptr failure;
};

template <class T>
QCoro::Task<Caught<T>> caught(QCoro::Task<T> task)
{
    Caught<T> out;
    try {
        out.value = co_await std::move(task);
    } catch (...) {
        out.failure = std::current_exception();
    }
    co_return out;
}
