// Writes the DingJian label assets into the folder given:
//   dingjian_captions_40x30.bin  240 rows of 40 bytes, one bit a dot, the top row first
//   dingjian_captions_56x40.bin  224 rows of 56 bytes
//   dingjian_template_40x30.gz   the 40 x 30 template text (UTF-8 with BOM, CRLF), gzip
// The three captions (weight, unit price, total price) are drawn with a CJK font inside
// their boxes; every dot outside the boxes stays clear. Run with QT_QPA_PLATFORM=offscreen.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <zlib.h>

namespace {

// left and right are dot columns that both belong to the box. The text is not owned and must
// outlive the struct; the arrays below are static.
struct CaptionBox {
    int left;
    int right;
    const char16_t* text;
};

// width must be a multiple of 8, since the rows are packed into width / 8 bytes: 320 dots make 40
// bytes. top and bottom are rows shared by the three boxes, and both belong to them.
struct CaptionBitmap {
    int width;
    int rows;
    int top;
    int bottom;
    CaptionBox boxes[3];
};

const char16_t kWeight[] = u"重量(kg)";
const char16_t kUnitPrice[] = u"单价(元/kg)";
const char16_t kTotal[] = u"总价(元)";

// Prefers a family with both "Sans" and "SC" in its name and otherwise takes the first that covers
// Simplified Chinese. The result is empty only when there is none, which main treats as an error.
// The QGuiApplication must exist before this is called.
QString cjkFamily()
{
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        if (family.contains(QLatin1String("Sans")) && family.contains(QLatin1String("SC")))
            return family;
    const QStringList any = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    return any.isEmpty() ? QString() : any.first();
}

QByteArray drawCaptions(const CaptionBitmap& b, const QString& family)
{
    QImage image(b.width, b.rows, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter p(&image);
    // Without smoothing, the glyph edges have no grey dots that the threshold below would have to
    // round to black or white.
    p.setRenderHint(QPainter::TextAntialiasing, false);
    for (const CaptionBox& box : b.boxes) {
        // Both edges count, hence the + 1: columns 15 to 77 make a width of 63 and rows 89 to 106
        // a height of 18.
        const QRect rect(box.left, b.top, box.right - box.left + 1, b.bottom - b.top + 1);
        const QString text = QString::fromUtf16(box.text);
        QFont font(family);
        font.setStyleStrategy(QFont::NoAntialias);
        // The largest size whose text fits the box.
        for (int px = rect.height(); px > 6; --px) {
            font.setPixelSize(px);
            // Only the width is measured; the starting size keeps the pixel size within the box
            // height. If no size fits, the font stays at 7 pixels and the clip cuts off the
            // overhang.
            if (QFontMetrics(font).horizontalAdvance(text) <= rect.width())
                break;
        }
        p.setFont(font);
        p.setClipRect(rect);
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter, text);
    }
    p.end();
    QByteArray bits(b.width / 8 * b.rows, '\0');
    for (int y = 0; y < b.rows; ++y)
        for (int x = 0; x < b.width; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bits[y * (b.width / 8) + x / 8] = char(quint8(bits[y * (b.width / 8) + x / 8]) | (0x80 >> (x % 8)));
    return bits;
}

// One template line: 50 values, each followed by a comma.
QString templateLine(int x, int y, int kind, const QString& sample, int w, int h, int code, const QString& fontSize,
                     const QString& fontName, const QString& name)
{
    // Positions count from 0, and those not set below stay "0". Nothing is quoted, so a comma
    // inside a value would shift the values after it.
    QStringList values(50, QStringLiteral("0"));
    values[4] = QString::number(x);
    values[5] = QString::number(y);
    values[7] = QString::number(kind);
    values[14] = sample;
    values[15] = QString::number(w);
    values[16] = QString::number(h);
    values[17] = QString::number(code);
    values[28] = fontSize;
    values[29] = fontName;
    values[45] = name;
    return values.join(QLatin1Char(',')) + QStringLiteral(",\r\n");
}

// Builds a first line that opens with the 320 by 240 size of the smaller bitmap, then ten element
// lines. The three captions use the same constants as the bitmaps, so their wording cannot drift
// apart.
QByteArray templateText()
{
    const QString sans = QStringLiteral("Microsoft Sans Serif");
    const QString arial = QStringLiteral("Arial");
    const QString small = QStringLiteral("10.5");
    QString text = QStringLiteral("320,240,0,0,0,0,0,\r\n");
    text += templateLine(41, 164, 1, QStringLiteral("2200001000010"), 162, 56, 1001, small, sans,
                         QStringLiteral("条码"));
    text += templateLine(13, 121, 2, QStringLiteral("1.000"), 144, 25, 2001, small, sans, QStringLiteral("重量"));
    text += templateLine(140, 121, 3, QStringLiteral("10.00"), 144, 25, 3002, small, sans, QStringLiteral("总价"));
    text += templateLine(52, 122, 3, QStringLiteral("10.00"), 204, 25, 3001, small, sans, QStringLiteral("单价"));
    text += templateLine(174, 24, 4, QStringLiteral("2024-01-01"), 120, 25, 4006, small, sans, QStringLiteral("日期"));
    text += templateLine(165, 48, 5, QStringLiteral("12:00"), 120, 25, 5006, small, sans, QStringLiteral("时间"));
    text += templateLine(14, 23, 7, QStringLiteral("商品名称"), 170, 35, 7001, small, sans, QStringLiteral("品名"));
    text += templateLine(12, 84, 7, QString::fromUtf16(kWeight), 80, 31, 7031, QStringLiteral("12"), arial,
                         QStringLiteral("文本1"));
    text += templateLine(96, 84, 7, QString::fromUtf16(kUnitPrice), 105, 31, 7031, QStringLiteral("12"), arial,
                         QStringLiteral("文本2"));
    text += templateLine(203, 84, 7, QString::fromUtf16(kTotal), 84, 31, 7031, QStringLiteral("12"), arial,
                         QStringLiteral("文本3"));
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Returns an empty array if zlib cannot start; main's size check then rejects it.
QByteArray gzip(const QByteArray& data, int level)
{
    z_stream zs{};
    // 15 + 16: a gzip wrapper with no name and time 0, so every run gives the same bytes.
    if (deflateInit2(&zs, level, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the largest size this stream can take, so one deflate call with Z_FINISH
    // completes it without a loop. The array is cut to the real size afterwards.
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))), '\0');
    // zlib's input pointer is not const by default, but deflate only reads from it.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly empties an existing file, so a new run replaces the old asset. A short write
    // counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "scale_label_assets: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s: %lld bytes\n", qPrintable(path), static_cast<long long>(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: scale_label_assets OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString family = cjkFamily();
    if (family.isEmpty()) {
        std::fprintf(stderr, "scale_label_assets: no CJK font\n");
        return 1;
    }
    const CaptionBitmap small{320, 240, 89, 106, {{15, 77, kWeight}, {105, 191, kUnitPrice}, {220, 283, kTotal}}};
    const CaptionBitmap large{448, 224, 117, 139, {{26, 105, kWeight}, {156, 264, kUnitPrice}, {336, 414, kTotal}}};
    const QByteArray text = templateText();
    // The packed text must take two blocks of 256 bytes, as the frame list counts them.
    QByteArray packed;
    // Starts with the strongest compression and loosens it until the size is in range: 256 bytes
    // would fill one block, 257 need two and 513 need three.
    for (int level = 9; level >= 0; --level) {
        packed = gzip(text, level);
        if (packed.size() > 256 && packed.size() <= 512)
            break;
    }
    // The loop can also end without a match, leaving the level 0 result, so the range is tested
    // again before anything is written.
    if (packed.size() <= 256 || packed.size() > 512) {
        std::fprintf(stderr, "scale_label_assets: the template packs to %lld bytes\n",
                     static_cast<long long>(packed.size()));
        return 1;
    }
    // The && chain stops at the first failure: later files are neither drawn nor written, while
    // those already written stay.
    const bool ok = writeFile(out.filePath(QStringLiteral("dingjian_captions_40x30.bin")), drawCaptions(small, family))
        && writeFile(out.filePath(QStringLiteral("dingjian_captions_56x40.bin")), drawCaptions(large, family))
        && writeFile(out.filePath(QStringLiteral("dingjian_template_40x30.gz")), packed);
    std::printf("template text: %lld bytes; font: %s\n", static_cast<long long>(text.size()), qPrintable(family));
    return ok ? 0 : 1;
}
