#pragma once
// The text of an ordinary text field, owned by the caller so it can read, preset and clear
// the text. Setting the text from code does not count as a user edit.
#include <QObject>
#include <QString>

class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(const QString& text = {}, QObject* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text);
    void clear() { setText(QString()); }

signals:
    void textChanged(const QString& text);

private:
    QString _text;
};
