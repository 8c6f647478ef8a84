/*
 * Turns shop goods into the fixed-length records sent to a DingJian scale. prepare() has to come
 * first: it refuses goods whose code or price the record can't hold and turns the price into
 * hundredths. getPluBean() then parses those strings into numbers, and packDataPlu() lays them out
 * as packed BCD around the GBK name. These later steps put zeros in place of unusable numbers
 * without reporting it, so refusing goods is left to prepare().
 */
#include "routes/setting/es_balance/DataConvertHandler.h"

#include "models/stock/GoodsInfo.h"
#include "printing/ticket/GbkCodec.h"
#include "utils/ArithmeticComputor.h"

#include <QRegularExpression>

namespace {

// Eight digits fill the four BCD bytes of the price field, so the highest price is 999999.99.
constexpr qint64 kDingJianMaxHundredths = 99999999;
constexpr qint64 kDingJianMaxPlu = 99999999;

} // namespace

namespace dingjian {

GoodsInfo GoodsInfo::create(QString name, std::optional<QString> barcode, QString price)
{
    return GoodsInfo{std::move(name), std::move(barcode), std::move(price)};
}

QString GoodsInfo::formatBarcode() const
{
    if (!barcode)
        return QStringLiteral("0000");
    return barcode->rightJustified(4, QLatin1Char('0'));
}

} // namespace dingjian

DingjianPlubean DataConvertHandler::getPluBean(const dingjian::GoodsInfo& goods)
{
    DingjianPlubean bean;
    bool ok = false;
    // The padding doesn't change the number: code 7 becomes 0007 and parses to 7.
    const qint64 plu = goods.formatBarcode().toLongLong(&ok);
    bean.pluNumber = ok ? plu : 0;
    const qint64 price = goods.price.toLongLong(&ok);
    bean.price = ok ? price : 0;
    bean.name = goods.name;
    return bean;
}

QByteArray DataConvertHandler::transToBcd(qint64 number, int width)
{
    QByteArray out(width, '\0');
    const QString digits = QString::number(number < 0 ? 0 : number);
    // The loop below would pack only the leading digits of a longer number, which is a different
    // value.
    if (digits.size() > width * 2)
        return out;
    const QString padded = digits.rightJustified(width * 2, QLatin1Char('0'));
    // With width 4, 1250 is padded to 00001250 and gives the hex bytes 00 00 12 50.
    for (int i = 0; i < width; ++i)
        out[i] = char(((padded[2 * i].unicode() - '0') << 4) | (padded[2 * i + 1].unicode() - '0'));
    return out;
}

QByteArray DataConvertHandler::gbkName(const QString& name, int maxBytes)
{
    QByteArray out;
    // Going by code point keeps surrogate pairs whole. The first character that doesn't fit ends
    // the name: after 20 two-byte characters, 40 of 41 bytes are used and another two-byte one is
    // left out.
    for (const char32_t cp : name.toUcs4()) {
        const QByteArray one = GbkCodec::encode(QString::fromUcs4(&cp, 1));
        if (out.size() + one.size() > maxBytes)
            break;
        out += one;
    }
    return out;
}

QByteArray DataConvertHandler::packDataPlu(const DingjianPlubean& bean)
{
    // Bytes not set below stay zero, and put() replaces as many bytes as it writes, so the length
    // stays fixed.
    QByteArray record(kRecordSize, '\0');
    const auto put = [&record](int at, const QByteArray& bytes) { record.replace(at, bytes.size(), bytes); };
    record[0] = char(0xCF);
    const QByteArray plu = transToBcd(bean.pluNumber, 4);
    put(1, plu);
    put(5, gbkName(bean.name, kNameBytes));
    put(46, transToBcd(bean.price, 4));
    record[50] = char(bean.settings[0]);
    record[51] = char(bean.settings[1]);
    record[52] = char(bean.settings[2]);
    record[53] = char(0x22);
    record[54] = char(bean.settings[3]);
    record[55] = char(bean.settings[4]);
    put(56, transToBcd(bean.settings[5], 3));
    put(63, plu);
    record[127] = char(0x3B);
    return record;
}

std::optional<dingjian::GoodsInfo> DataConvertHandler::prepare(const ::GoodsInfo& goods)
{
    // The code is the scale's PLU number: digits whose number fits its 8 BCD digits, leading
    // zeros allowed. Goods without a code would all land on PLU 0 and overwrite each other.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,11}$"));
    const std::optional<QString> code = goods.barcode;
    // The pattern is tested first, so at most eleven digits reach toLongLong() and it can't
    // overflow. 00000012345 passes as 12345; 123456789 is refused.
    if (!code || !digits.match(*code).hasMatch() || code->toLongLong() > kDingJianMaxPlu)
        return std::nullopt;
    const double hundredths = ArithmeticComputor::multiply(goods.sellPrice.value_or(0), 100, 0);
    if (hundredths < 0 || hundredths > double(kDingJianMaxHundredths))
        return std::nullopt;
    return dingjian::GoodsInfo::create(goods.name.value_or(QString()), code, QString::number(qint64(hundredths)));
}
