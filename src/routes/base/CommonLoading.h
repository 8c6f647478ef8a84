#pragma once
// The blocking loading overlay of a window. Pages do not call it directly: they use
// BaseWidget::showLoading / hideLoading, which keep the per-page rules.
class QWidget;

class CommonLoading {
public:
    // Shows the overlay with the loading text in context's window.
    static void show(QWidget* context = nullptr);
    // Removes whatever the window's overlay slot shows (a toast included).
    static void dismiss(QWidget* context = nullptr);
    // Removes the loading overlay only, leaving a toast in place.
    static void dismissLoading(QWidget* context = nullptr);
};
