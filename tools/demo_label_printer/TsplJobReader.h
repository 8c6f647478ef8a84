#pragma once
// Reads a label printer's byte stream line by line and sums up each TSPL job (from its SIZE to
// its PRINT) in one line: the label size, the copies and the texts and barcodes it carries.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TsplJobReader {
public:
    // Takes the next bytes of the stream; returns a line per job that ended in them.
    QStringList feed(const QByteArray& bytes);
    // The stream ended: a line for bytes that held no label job (a receipt, say), else none.
    QStringList finish();

private:
    QString jobLine(const QString& print) const;
    void takeLine(const QByteArray& line, QStringList& out);

    QByteArray _pending; // an unfinished line
    QString _size;
    QStringList _contents;
    qint64 _bytesSinceJob = 0;
    bool _sawCommand = false;
};
