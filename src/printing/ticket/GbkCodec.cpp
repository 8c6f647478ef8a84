/*
 * Encodes ticket text for the printer. Plain ASCII is copied directly; other text goes through
 * UTF-8 into iconv, in a loop that enlarges the output or replaces a character whenever iconv
 * stops. byteLength() relies on the same encoding, so its result matches the bytes encode()
 * produces.
 */
#include "printing/ticket/GbkCodec.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One descriptor for the process; everything runs on the UI thread.
iconv_t gbkDescriptor()
{
    // Opened on first use and kept for the life of the process. A failed open is kept as well, and
    // from then on encode() answers non-ASCII text with one '?' per UTF-8 byte.
    static iconv_t cd = iconv_open("GBK", "UTF-8");
    return cd;
}

bool isAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // A byte that cannot start a sequence counts as 1, so the replacement step moves forward even
    // on malformed input.
    return 1;
}

} // namespace

QByteArray GbkCodec::encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    if (isAscii(text))
        return text.toLatin1();

    QByteArray utf8 = text.toUtf8();
    iconv_t cd = gbkDescriptor();
    if (cd == iconv_t(-1))
        return QByteArray(utf8.size(), '?');
    // The descriptor is shared between calls, so it is put back into its initial state before new
    // text.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    QByteArray out;
    // Generous first guess: 7 UTF-8 bytes start with 30 bytes of room.
    out.resize(utf8.size() * 2 + 16);
    char* in = utf8.data();
    size_t inLeft = size_t(utf8.size());
    char* dst = out.data();
    size_t outLeft = size_t(out.size());

    while (inLeft > 0) {
        const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
        if (rc != size_t(-1))
            break;
        if (errno == E2BIG) {
            // resize() may move the buffer, so the write position is saved as an offset and dst is
            // rebuilt from it.
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
            continue;
        }
        // EILSEQ or EINVAL: replace one character and go on.
        if (outLeft == 0) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() + 16);
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
        }
        *dst++ = '?';
        --outLeft;
        // Skips the entire character, so a four-byte emoji leaves one '?' and not four; the limit
        // of inLeft keeps a cut-off sequence from running past the end.
        const size_t skip = std::min<size_t>(size_t(utf8SequenceLength(static_cast<unsigned char>(*in))), inLeft);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(dst - out.data());
    return out;
}

qsizetype GbkCodec::byteLength(const QString& text)
{
    if (isAscii(text))
        return text.size();
    return encode(text).size();
}
