#pragma once
// The failure path of a page's request, written once: when the page is gone nothing
// happens; else its loading overlay is hidden and the error toasted over it.
#include <functional>

class BaseWidget;
class HttpError;

// Hides the page's loading overlay and toasts the error over the page.
void showPageFailure(BaseWidget* page, const HttpError& error);

// The error callback for a page's request. `then` runs after the toast, only while the
// page lives (for the page's own clean-up).
std::function<void(const HttpError&)> pageFailure(BaseWidget* page, std::function<void(const HttpError&)> then = {});
