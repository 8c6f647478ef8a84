// The DingJian label frames: the frame format, the layout object, the caption bitmaps, the
// packed template and the two frame lists, read back by FakeScale's own decoder.
#include "EsBalanceFixture.h"
#include "routes/setting/es_balance/LabelDataCreator.h"
#include "utils/HexUtil.h"

#include <QUdpSocket>

namespace {

// Decodes each hex frame to the raw bytes that go to the scale or its decoder. A wrong port is
// reported, but the frame stays in the result.
QList<QByteArray> frameBytes(const QList<SendParam>& list)
{
    QList<QByteArray> out;
    for (const SendParam& p : list) {
        EXPECT_EQ(p.port, 5002);
        out << HexUtil::createUint8ListFromHexString(p.frame);
    }
    return out;
}

// The offsets below follow one shape: 13 header bytes, the data, 2 trailing bytes. The hello
// frame's data is 0f plus the five letters ACLAS, so its length field holds 6 and the frame has 13
// + 6 + 2 = 21 bytes.
TEST(LabelDataCreator, FramesFollowTheScaleFormat)
{
    EXPECT_EQ(LabelDataCreator::helloFrame().toHex(), "aa0000000071030000000006240f41434c4153b7dd");
    const QByteArray layout = LabelDataCreator::frame(0x98, 0x1E, 0, LabelDataCreator::layoutData(false));
    ASSERT_EQ(layout.size(), 223);
    // The length at offset 10 is big-endian: 00d0 is 208, and 13 + 208 + 2 gives the 223 bytes
    // above.
    EXPECT_EQ(layout.mid(10, 3).toHex(), "00d030");
    EXPECT_EQ(layout.mid(13, 2), "V1");
    // Width and height are little-endian, unlike the frame length: 4001 is 0x0140 = 320 and f000
    // is 240.
    EXPECT_EQ(layout.mid(13 + 19, 4).toHex(), "4001f000");
    EXPECT_EQ(layout.mid(13 + 40, 24).toHex(), "0101002900a40002000a019000a200380000020000000000");
    const QByteArray block = LabelDataCreator::frame(0x98, 0x1F, 3, QByteArray(256, '\0'));
    EXPECT_EQ(block.mid(10, 2).toHex(), "0100");
    EXPECT_EQ(block.right(2).toHex(), "0000");
    EXPECT_EQ(LabelDataCreator::layoutData(true).mid(19, 4).toHex(), "c0014001");
}

TEST(LabelDataCreator, BothListsBuildTheirLabelInTheScale)
{
    const QList<QByteArray> small = frameBytes(LabelDataCreator::create40X30());
    const QList<QByteArray> large = frameBytes(LabelDataCreator::create56X40());
    ASSERT_EQ(small.size(), 46);
    ASSERT_EQ(large.size(), 55);
    EXPECT_EQ(large.last(), LabelDataCreator::helloFrame());
    for (const QByteArray& f : small + large) {
        FakeScale::Frame frame;
        EXPECT_TRUE(FakeScale::decodeFrame(f, &frame)) << f.left(16).toHex().toStdString();
    }
    // The packed template fills two blocks and unpacks to the template text.
    FakeScale::Frame last;
    // Blocks count from 0, so block 1 in the last of the 46 frames is the second one.
    ASSERT_TRUE(FakeScale::decodeFrame(small[45], &last));
    EXPECT_EQ(last.object, 0x20);
    EXPECT_EQ(last.block, 1);
}

// Set bits of a caption bitmap outside the boxes, and per box.
struct CaptionCount {
    int outside = 0;
    std::vector<int> inBox;
};

// Boxes are inclusive x ranges that share the rows top to bottom. Pixels are packed eight to a
// byte, leftmost in the highest bit: x = 10 is byte 1, mask 0x20. The width must be a multiple of
// 8; the row count follows from the size, so 9600 bytes at width 320 are 240 rows.
CaptionCount countCaptionBits(const QByteArray& bits, int width, int top, int bottom,
                              const std::vector<std::pair<int, int>>& boxes)
{
    CaptionCount c;
    c.inBox.assign(boxes.size(), 0);
    const int stride = width / 8;
    for (int y = 0; y < int(bits.size()) / stride; ++y)
        for (int x = 0; x < width; ++x) {
            if (!(quint8(bits[y * stride + x / 8]) & (0x80 >> (x % 8))))
                continue;
            bool inside = false;
            for (size_t b = 0; b < boxes.size(); ++b)
                if (y >= top && y <= bottom && x >= boxes[b].first && x <= boxes[b].second) {
                    ++c.inBox[b];
                    inside = true;
                }
            c.outside += inside ? 0 : 1;
        }
    return c;
}

class LabelDataCreatorScale : public EsBalanceTest { };

TEST_F(LabelDataCreatorScale, CaptionsStayInsideTheirBoxesAndTheTemplateHasItsForm)
{
    // Labels pile up in the scale over both passes, so the small one is at index 0 and the large
    // one at 1.
    for (const bool large : {false, true}) {
        scale.setFault(FakeScale::Fault::None);
        QUdpSocket sender;
        ASSERT_TRUE(sender.bind(QHostAddress::LocalHost, 0));
        const QList<QByteArray> frames
            = frameBytes(large ? LabelDataCreator::create56X40() : LabelDataCreator::create40X30());
        // The probe starts a label afresh; each frame is taken before the next goes.
        qsizetype taken = scale.dingJianDatagrams().size();
        // The explicit size 6 keeps the closing zero byte, which a plain string conversion would
        // drop.
        sender.writeDatagram(QByteArray("ACLAS\0", 6), QHostAddress::LocalHost, scale.dingJianGoodsPort());
        ASSERT_TRUE(testutil::waitUntil([&] { return scale.dingJianDatagrams().size() > taken; }));
        for (const QByteArray& f : frames) {
            // Read before the send, so that a datagram taken at once still counts as new. UDP
            // itself confirms nothing to the sender.
            taken = scale.dingJianDatagrams().size();
            sender.writeDatagram(f, QHostAddress::LocalHost, scale.dingJianLabelPort());
            ASSERT_TRUE(testutil::waitUntil([&] { return scale.dingJianDatagrams().size() > taken; }));
        }
        ASSERT_TRUE(testutil::waitUntil([&] { return scale.dingJianLabels().size() == (large ? 2 : 1); }))
            << scale.labelFrames() << " frames, " << scale.malformed().size() << " malformed";
    }
    const FakeScale::DingJianLabel small = scale.dingJianLabels()[0];
    EXPECT_EQ(small.width, 320);
    EXPECT_EQ(small.height, 240);
    EXPECT_EQ(small.frames, 46);
    EXPECT_EQ(small.itemCodes, QList<int>({1001, 2001, 3002, 3001, 4006, 5006, 7001}));
    ASSERT_EQ(small.bitmap.size(), 9600);
    const CaptionCount c = countCaptionBits(small.bitmap, 320, 89, 106, {{15, 77}, {105, 191}, {220, 283}});
    EXPECT_EQ(c.outside, 0);
    // A blank bitmap would also have no bits outside the boxes, so each box must show that its
    // caption was drawn.
    for (int n : c.inBox)
        EXPECT_GT(n, 20);
    const QStringList lines = QString::fromUtf8(small.templateText).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The literal is split after the byte order mark because a hex escape would otherwise swallow
    // the digits 320.
    EXPECT_TRUE(small.templateText.startsWith("\xEF\xBB\xBF"
                                              "320,240,0,0,0,0,0,\r\n"));
    // One header line and ten element rows; the loop starts at 1 to pass over the header.
    ASSERT_EQ(lines.size(), 11);
    int captions = 0;
    for (int i = 1; i < 11; ++i) {
        const QStringList values = lines[i].split(QLatin1Char(','));
        EXPECT_EQ(values.size(), 51) << i; // 50 values, each followed by a comma
        captions += values[17] == QLatin1String("7031") ? 1 : 0;
    }
    // One caption row for each of the three boxes counted in the bitmap.
    EXPECT_EQ(captions, 3);

    const FakeScale::DingJianLabel large = scale.dingJianLabels()[1];
    EXPECT_EQ(large.frames, 55);
    // 448 pixels take 56 bytes a row, so this is 224 rows.
    ASSERT_EQ(large.bitmap.size(), 12544);
    const CaptionCount l = countCaptionBits(large.bitmap, 448, 117, 139, {{26, 105}, {156, 264}, {336, 414}});
    EXPECT_EQ(l.outside, 0);
    for (int n : l.inBox)
        EXPECT_GT(n, 20);
    EXPECT_TRUE(scale.malformed().isEmpty());
}

} // namespace
