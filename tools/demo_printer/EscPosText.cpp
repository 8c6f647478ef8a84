/*
 * Walks the printer's bytes once, gathering plain text bytes in a run and turning the known
 * commands into notes. The run is decoded when a note, a line feed or the end of the data flushes
 * it, so text and notes keep their order. Whatever adds to the output must therefore flush the run
 * first.
 */
#include "EscPosText.h"

#include <iconv.h>

#include <cerrno>

namespace escpostext {

QString decodeGbk(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray out;
    QByteArray in = bytes;
    char* src = in.data();
    size_t left = size_t(in.size());
    char buffer[1024];
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof(buffer);
        const size_t done = iconv(cd, &src, &left, &dst, &room);
        // Taken before the error check, because iconv may have converted some text before it
        // stopped. When only the buffer was full (E2BIG), the next round goes on with an empty
        // one.
        out.append(buffer, qsizetype(sizeof(buffer) - room));
        if (done == size_t(-1) && errno != E2BIG) {
            // An unknown or cut-off sequence: show one mark and go on after its first byte.
            out.append('?');
            ++src;
            --left;
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out);
}

namespace {

class Renderer {
public:
    explicit Renderer(const QByteArray& bytes) : _bytes(bytes) { }

    QString run()
    {
        while (_pos < _bytes.size()) {
            const auto b = quint8(_bytes[_pos]);
            if (b == 0x1B)
                escape();
            else if (b == 0x1D)
                group();
            else if (b == '\r')
                ++_pos;
            else if (b == '\n') {
                flush();
                _out += QLatin1Char('\n');
                ++_pos;
            } else {
                // The second byte of a GBK character is 0x40 or higher, so the control byte tests
                // above cannot hit the middle of a character.
                _text += char(b);
                ++_pos;
            }
        }
        flush();
        return _out;
    }

private:
    // Reads 0 past the end, so a command cut off there is still handled. _pos may then pass the
    // end, which simply stops the loop in run.
    quint8 at(qsizetype i) const { return i < _bytes.size() ? quint8(_bytes[i]) : 0; }

    void note(const QString& text)
    {
        flush();
        _out += QLatin1Char('[') + text + QLatin1Char(']');
    }

    void flush()
    {
        _out += decodeGbk(_text);
        _text.clear();
    }

    // ESC commands: the ones the till sends, each with its own parameter count.
    void escape()
    {
        const quint8 c = at(_pos + 1);
        switch (c) {
        case '@':
            note(QStringLiteral("init"));
            _pos += 2;
            return;
        case 'm':
        case 'i':
            note(QStringLiteral("cut"));
            _out += QLatin1Char('\n');
            _pos += 2;
            return;
        case 'p':
            note(QStringLiteral("cash drawer"));
            // ESC p has three parameter bytes; skipping fewer would let the rest show up as text.
            _pos += 5;
            return;
        case 'a':
            note(QStringLiteral("align %1").arg(at(_pos + 2)));
            _pos += 3;
            return;
        case 'd':
            flush();
            // A parameter of 3 adds three line feeds. No note is written here, so the flush has to
            // be called directly.
            _out += QString(int(at(_pos + 2)), QLatin1Char('\n'));
            _pos += 3;
            return;
        default: _pos += 3; return; // ESC ! n, ESC E n and the like: one parameter
        }
    }

    // GS commands: size (GS ! n) and cut (GS V m [n]).
    void group()
    {
        const quint8 c = at(_pos + 1);
        if (c == '!') {
            note(QStringLiteral("size %1").arg(at(_pos + 2)));
            _pos += 3;
        } else if (c == 'V') {
            const quint8 m = at(_pos + 2);
            note(QStringLiteral("cut"));
            _out += QLatin1Char('\n');
            // Only these two modes carry the extra byte n: 1D 56 42 00 takes four bytes, 1D 56 00
            // three.
            _pos += (m == 65 || m == 66) ? 4 : 3;
        } else {
            _pos += 3;
        }
    }

    // Held by reference, so the bytes must outlive the renderer; render uses it within a single
    // expression.
    const QByteArray& _bytes;
    qsizetype _pos = 0;
    QByteArray _text;
    QString _out;
};

} // namespace

QString render(const QByteArray& bytes)
{
    return Renderer(bytes).run();
}

} // namespace escpostext
