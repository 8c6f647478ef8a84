/*
 * Produces the lines that describe a label to the scale. The 32 texts are encoded once through
 * textLine and cached, with empty slots around them for the layout and fixed lines.
 * createLabelData copies that list and fills the slots, and only the first of them depends on the
 * label size.
 */
#include "routes/setting/es_balance/DaHuaConfiguration.h"

#include "routes/setting/es_balance/DaHuaPluHandler.h"

#include <array>

namespace {

// Texts 01 to 32 of the label. 01, 13, 31 and 32 are this shop software's own neutral texts.
const std::array<QStringView, 32> kDaHuaLabelTexts{
    u"称重商品", // 01
    u"净重",
    u"单价",
    u"总价",
    u"打秤日期",
    u"保质期",
    u"皮重",
    u"毛重",
    u"保存条件：常温防潮",
    u"食用方法：即食等", // 10
    u"包装规格：２Ｘ２．５克",
    u"电话：",
    u"地址：见本店公告", // 13
    u"日期",
    u"元",
    u"元",
    u"-",
    u"-",
    u"(",
    u"kg", // 20
    u"(",
    u"/kg",
    u")",
    u"(kg)",
    u"(kg)",
    u"-",
    u"-",
    u"-",
    u"-",
    u"-", // 30
    u"000-0000-0000", // 31
    u"000-0000-0001", // 32
};

// An empty text counts as ASCII, so its line carries just the closing "000".
bool daHuaIsAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QStringList daHuaLabelTextList()
{
    QStringList list;
    // These two slots shift the texts, so text n sits at index n + 1: text 01 at 2 and text 32 at
    // 33, which leaves index 34 for the last slot.
    list << QString() << QString();
    for (int i = 0; i < int(kDaHuaLabelTexts.size()); ++i)
        list << DaHuaConfiguration::textLine(i + 1, kDaHuaLabelTexts[size_t(i)].toString());
    list << QString();
    return list;
}

} // namespace

const QStringList& DaHuaConfiguration::LABEL_TEXT_LIST()
{
    static const QStringList list = daHuaLabelTextList();
    return list;
}

QString DaHuaConfiguration::textLine(int number, const QString& text)
{
    QString codes;
    if (daHuaIsAscii(text)) {
        // For text 20, "kg", the codes are 107 and 103, so the line becomes "!0Z20A107103000B" and
        // a line feed.
        for (const QChar c : text)
            codes += QStringLiteral("%1").arg(int(c.unicode()), 3, 10, QLatin1Char('0'));
        codes += QStringLiteral("000");
    } else {
        // A single non-ASCII character sends the whole text this way, including any ASCII
        // characters in it.
        codes = DaHuaPluHandler::getChineseCode(text).codeText + QStringLiteral("0000");
    }
    return QStringLiteral("!0Z%1A%2B\n").arg(number, 2, 10, QLatin1Char('0')).arg(codes);
}

QString DaHuaConfiguration::layoutLine(LabelSize size)
{
    // Any size other than LabelTypeA gets the second layout.
    if (size == LabelSize::LabelTypeA)
        return QStringLiteral(
            "!0T00A403003020600000000000000000031031800000000000000000000000000000000000031151831271831"
            "25053130090000000000000000000000000000000000000000000000000307290700000007\n");
    return QStringLiteral("!0T00A403003020600000000000000000000000000000000000000000000000031031831151800000031271831"
                          "25053130090000000000000000000000000000000000000000000000000307290700000007\n");
}

QString DaHuaConfiguration::fixedLineR()
{
    return QStringLiteral("!0R00A0000000302130313130330130000000000000000000000000000000000000000000000000000000000"
                          "000000000319130000000000000000000308130000000322130000000000000000000000000000000000000000"
                          "00000000000000000000\n");
}

QString DaHuaConfiguration::fixedLineO()
{
    return QStringLiteral("!0O010503010502000100000100010001000000000000000001\n");
}

QStringList DaHuaConfiguration::createLabelData(LabelSize size)
{
    // A copy, so filling the slots leaves the cached list as it was for the next call.
    QStringList list = LABEL_TEXT_LIST();
    list[0] = layoutLine(size);
    list[1] = fixedLineR();
    list[kLabelLineCount - 1] = fixedLineO();
    return list;
}
