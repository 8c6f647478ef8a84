#pragma once
// A caught failure, sorted once: the request error when it was one, and a line for the log
// (the request error's toString(), what() of another exception, or "unknown failure").
#include "http/HttpError.h"

#include <QString>

#include <exception>
#include <optional>

struct SortedFailure {
    std::optional<HttpError> request;
    QString text;
};

SortedFailure sortFailure(std::exception_ptr error);
