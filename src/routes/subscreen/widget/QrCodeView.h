#pragma once
// A QR code of a text, drawn square in its box with a white quiet zone (libqrencode).
// An empty text draws nothing.
#include <QImage>
#include <QString>
#include <QWidget>

class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return _text; }
    // The modules of the code, one pixel each (null when there is no code).
    const QImage& modules() const { return _modules; }

    static QImage encode(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    QImage _modules;
};
