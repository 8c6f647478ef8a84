#pragma once
// The one overlay slot of a window, shared by the toast and the blocking loading overlay:
// showing either first removes whatever the slot shows. While the loading overlay is up,
// no key or mouse input reaches the window beneath it.
#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
#include <QWidget>

class OverlaySlot : public QObject {
    Q_OBJECT
public:
    enum class Content { None, Toast, Loading };
    // How long a toast shows.
    static constexpr int kToastMs = 2000;

    // The slot of context's window (made on first use).
    static OverlaySlot* of(QWidget* context);
    // The slot of the active window, else of the primary window, else of the first
    // visible top-level window; null when there is none.
    static OverlaySlot* current();
    // The window used when no window is active (the cashier window).
    static void setPrimaryWindow(QWidget* window);

    Content content() const { return _content; }
    bool isBlocking() const { return _content == Content::Loading; }
    // Text shown now (toast text or loading text); empty when nothing shows.
    QString text() const;
    QWidget* window() const { return _window; }
    // The widget currently drawn in the slot (null when empty).
    QWidget* overlayWidget() const { return _overlay; }

    // Where a toast over an area sits: near its top, or in its lower part (over a dialog's
    // card, clear of the card's title and first fields).
    enum class ToastRow { Top, Lower };
    // A toast at the top of the window, or centred over `area` (a panel at one side) and kept
    // within it, so that it never straddles the panel's edge.
    void showToast(const QString& text, int durationMs = kToastMs, QWidget* area = nullptr,
                   ToastRow placement = ToastRow::Top);
    void showLoading(const QString& text);
    // Removes whatever the slot shows.
    void dismiss();
    // Removes the loading overlay only; a toast stays.
    void dismissLoading();

signals:
    void contentChanged(OverlaySlot::Content content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlaySlot(QWidget* window);
    void clear();
    void place();
    // Shows the overlay: the box centred in its row, placed over the window and watched.
    void present(QWidget* overlay, class QHBoxLayout* row, QWidget* box, const QString& text, Content content);
    bool belongsToWindow(QObject* object) const;

    QPointer<QWidget> _window;
    QPointer<QWidget> _overlay;
    QPointer<QWidget> _box; // what the overlay draws: the dark box
    Content _content = Content::None;
    QString _text;
    QTimer* _toastTimer;
    bool _filtering = false;
    QPointer<QWidget> _toastArea; // the part of the window a toast is centred over
    ToastRow _toastRow = ToastRow::Top;
};
