#pragma once
// The codes a scanner types into the goods line editor: never a quantity or a price, and never
// lost. Over a scanner cart (the retail tab) the cart holds them and rings them once the editor
// has closed; elsewhere each is refused with a notice that stays until the cashier closes it.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ScanCartPage;

class GoodsInfoScans : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const QString& code)>;

    // The editor's scans, made once: by its opener with the scanner cart under context, or as
    // the editor is built (no cart). They watch the keys that reach the editor outside its fields.
    static GoodsInfoScans* watch(QWidget* editor, QWidget* context = nullptr);
    // Where the editor's fields send a scanned code.
    static Sink sinkOf(QWidget* editor);

    ~GoodsInfoScans() override;

    void take(const QString& code);

private:
    GoodsInfoScans(QWidget* editor, ScanCartPage* cart);

    QPointer<QWidget> _editor;
    QPointer<ScanCartPage> _cart;
};
