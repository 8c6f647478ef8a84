#pragma once
// The TSPL bytes of one label job. Each command is appended in GBK and ends with CR LF.
#include <QByteArray>
#include <QString>

class LabelCommand {
public:
    void addSize(qint64 width, qint64 height);
    void addGap(qint64 gap);
    void addBLine(qint64 gap);
    void addDirection(qint64 n);
    void addReference();
    void addTear();
    void addCls();
    void addText(qint64 x, qint64 y, const QString& font, qint64 xMultiplier, qint64 yMultiplier,
                 const QString& content);
    void add1DBarcode(qint64 x, qint64 y, qint64 height, const QString& content);
    void addPrint();
    // Appends the text as it is (GBK, no line end); an empty text appends nothing.
    void addStrToCommand(const QString& text);

    const QByteArray& bytes() const { return _bytes; }

    // Text that is safe between the printer's double quotes: a quote is written in its
    // escaped form and line breaks are dropped, so goods data can never end the command.
    static QString quoted(const QString& content);

private:
    void add(const QString& command);

    QByteArray _bytes;
};
