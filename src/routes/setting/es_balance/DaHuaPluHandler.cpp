/*
 * Turns goods and hot keys into the text lines for the scale. For goods, prepare first rejects
 * what the fixed-width fields cannot hold, and getPLUMessage later joins the formatted fields
 * without checking them again. For hot keys, hotKeySlot yields one slot value and getHotKeyMessage
 * packs the slots into lines.
 */
#include "routes/setting/es_balance/DaHuaPluHandler.h"

#include "models/setting/WeightGoodsHotkeyModel.h"
#include "models/stock/GoodsInfo.h"
#include "routes/setting/es_balance/BCConvert.h"
#include "printing/ticket/GbkCodec.h"
#include "utils/ArithmeticComputor.h"

#include <QRegularExpression>

namespace {

constexpr int kDaHuaPluWidth = 4;
constexpr int kDaHuaPriceWidth = 6;
constexpr qint64 kDaHuaMaxCents = 999999;
constexpr int kDaHuaHotKeysPerLine = 36;

// The fixed fields 7 to 13 of the goods record.
const QLatin1String kDaHuaPluFixed("000000001022000000000000000000000000000000000000000000000000");

std::optional<qint64> daHuaCents(double price)
{
    const double cents = ArithmeticComputor::multiply(price, 100, 0);
    // 999999 cents, or 9999.99, is the most that six digits hold. The test is made on the double,
    // before the conversion to an integer.
    if (cents < 0 || cents > double(kDaHuaMaxCents))
        return std::nullopt;
    return qint64(cents);
}

} // namespace

QString DaHuaPluHandler::formatPlu(const std::optional<QString>& code)
{
    if (!code || code->isEmpty())
        return QStringLiteral("0000");
    // Padding never shortens: 12 becomes 0012, but a five-digit code stays five digits long and
    // would shift the fields after it. Callers check with fitsPlu first.
    return code->rightJustified(kDaHuaPluWidth, QLatin1Char('0'));
}

QString DaHuaPluHandler::getFormatPrice(const QString& price)
{
    bool ok = false;
    const double value = price.trimmed().toDouble(&ok);
    // As with the code, a value above six digits would widen the field; prepare keeps such prices
    // out.
    const qint64 cents = ok ? qint64(ArithmeticComputor::multiply(value, 100, 0)) : 0;
    return QString::number(cents).rightJustified(kDaHuaPriceWidth, QLatin1Char('0'));
}

ChineseCodeResult DaHuaPluHandler::getChineseCode(const QString& name)
{
    ChineseCodeResult result;
    const QString wide = BCConvert::bj2qj(name);
    // Going by code points keeps a surrogate pair together, so a character outside the basic plane
    // is tested as one and ends the name.
    for (const char32_t cp : wide.toUcs4()) {
        const QString one = QString::fromUcs4(&cp, 1);
        const QByteArray gbk = GbkCodec::encode(one);
        // Only GB2312 has area and position codes; a GBK-only character ends the name.
        if (gbk.size() != 2 || quint8(gbk[0]) < 0xA1 || quint8(gbk[1]) < 0xA1)
            break;
        // Taking 160 (0xA0) off each byte gives the area and position: bytes B0 A1 are 176 and
        // 161, so 16 and 1, written as 1601.
        const int area = quint8(gbk[0]) - 160;
        const int position = quint8(gbk[1]) - 160;
        result.codeText
            += QStringLiteral("%1%2").arg(area, 2, 10, QLatin1Char('0')).arg(position, 2, 10, QLatin1Char('0'));
        result.convertedText += one;
    }
    return result;
}

QString DaHuaPluHandler::getPLUMessage(const QString& plu, const QString& price, const QString& name)
{
    // The PLU appears twice and is inserted as given, so it must already have four digits. PLU
    // 0012 at 12.50 starts the line with !0V0012A0000012001250, followed by the fixed fields and
    // the name.
    return QStringLiteral("!0V") + plu + QStringLiteral("A000") + plu + getFormatPrice(price) + kDaHuaPluFixed
        + QLatin1Char('B') + getChineseCode(name).codeText + QStringLiteral("CDE\n");
}

bool DaHuaPluHandler::fitsPlu(const std::optional<QString>& code)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    return !code || code->isEmpty() || digits.match(*code).hasMatch();
}

std::optional<DaHuaGoodsInfo> DaHuaPluHandler::prepare(const GoodsInfo& goods)
{
    const std::optional<qint64> cents = daHuaCents(goods.sellPrice.value_or(0));
    // Goods without a code would all land on PLU 0 and overwrite each other.
    const bool coded = goods.barcode && !goods.barcode->isEmpty();
    // fitsPlu accepts a missing or empty code, which is why coded is tested separately. A missing
    // price counts as 0 and passes.
    if (!cents || !coded || !fitsPlu(goods.barcode))
        return std::nullopt;
    DaHuaGoodsInfo item;
    item.name = goods.name.value_or(QString());
    item.barcode = goods.barcode;
    // Split with integers so that the cents keep two digits: 1250 gives 12.50 and 5 gives 0.05.
    item.price = QStringLiteral("%1.%2").arg(*cents / 100).arg(*cents % 100, 2, 10, QLatin1Char('0'));
    return item;
}

std::optional<QString> DaHuaPluHandler::hotKeySlot(const WeightGoodsHotkeyModel& hotKey)
{
    // A PLU that is present but does not fit leaves the slot empty; the key number is used only
    // when there is no PLU, so key 7 then gives 0007.
    if (hotKey.plu && !hotKey.plu->isEmpty())
        return fitsPlu(hotKey.plu) ? std::optional<QString>(formatPlu(hotKey.plu)) : std::nullopt;
    if (!hotKey.hotKey || *hotKey.hotKey < 0 || *hotKey.hotKey >= 100)
        return std::nullopt;
    return formatPlu(QString::number(*hotKey.hotKey));
}

QStringList DaHuaPluHandler::getHotKeyMessage(const std::vector<std::optional<QString>>& pluSlots)
{
    QStringList lines;
    QString line = QStringLiteral("!0L00A");
    int page = 0;
    for (size_t i = 0; i < pluSlots.size(); ++i) {
        // Slots 0 to 35 fall on page 0 and slot 36 on page 1, where 36 / 36 = 1 closes the first
        // line and opens one that starts with !0L01A.
        const int slotPage = int(i) / kDaHuaHotKeysPerLine;
        if (slotPage != page) {
            lines << line + QStringLiteral("B\n");
            page = slotPage;
            line = QStringLiteral("!0L0%1A").arg(page);
        }
        line += formatPlu(pluSlots[i]);
    }
    // The loop closes a line only when the page changes, so the last one is closed here.
    lines << line + QStringLiteral("B\n");
    return lines;
}
