#pragma once
// Short messages at the top of the window for 2 seconds; the page beneath stays usable.
// Over a dialog a toast sits in the card's lower part, clear of its title.
// A toast takes the window's overlay slot, replacing a loading overlay.
#include <QString>

#include <exception>
#include <optional>

class HttpError;
class QWidget;

class ToastMan {
public:
    // context picks the window; without one the active (or the cashier) window is used.
    static void show(const std::optional<QString>& text, QWidget* context = nullptr);
    // A toast centred over `area`, a panel at one side of its window, and kept within it.
    static void showOver(const std::optional<QString>& text, QWidget* area);
    // A request error shows its message.
    static void showErrorMessage(const HttpError& error, QWidget* context = nullptr);
    // A caught exception: its message when it is a request error, else the generic text.
    static void showErrorMessage(std::exception_ptr error, QWidget* context = nullptr);
    // An error that is not a request error shows the generic request-failure text.
    template <class Error>
    static void showErrorMessage(const Error&, QWidget* context = nullptr)
    {
        showRequestFailed(context);
    }
    static void showRequestFailed(QWidget* context = nullptr);
};
