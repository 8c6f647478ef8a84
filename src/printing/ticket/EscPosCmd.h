#pragma once
// ESC/POS control sequences sent to receipt printers. Built with explicit lengths:
// several of them contain NUL bytes.
#include <QByteArray>

class EscPosCmd {
public:
    // ESC @: initialise (clear buffer, reset modes).
    static QByteArray CMD_CLEAN_BUFFER() { return bytes({27, 64}); }
    // ESC m: partial cut.
    static QByteArray CMD_CUT_PAPER() { return bytes({27, 109}); }
    // ESC p 0 80 80: drawer kick on pin 2.
    static QByteArray CMD_OPEN_BOX() { return bytes({27, 112, 0, 80, 80}); }
    // GS ! n: character size.
    static QByteArray CMD_FONT_SIZE_NORMAL() { return bytes({29, 33, 0}); }
    static QByteArray CMD_FONT_SIZE_MEDIUM() { return bytes({29, 33, 1}); }
    static QByteArray CMD_FONT_SIZE_BIG() { return bytes({29, 33, 17}); }
    // ESC a n: justification.
    static QByteArray CMD_ALIGNMENT_LEFT() { return bytes({27, 97, 0}); }
    static QByteArray CMD_ALIGNMENT_CENTER() { return bytes({27, 97, 1}); }
    // Four line feeds before each cut.
    static QByteArray FEED_BEFORE_CUT() { return bytes({10, 10, 10, 10}); }

private:
    static QByteArray bytes(std::initializer_list<unsigned char> values)
    {
        QByteArray out;
        out.reserve(qsizetype(values.size()));
        for (unsigned char v : values)
            out.append(char(v));
        return out;
    }
};
