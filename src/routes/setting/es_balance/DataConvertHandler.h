#pragma once
// The DingJian goods record: 128 bytes with packed-BCD numbers and a GBK name. Goods whose
// code or price does not fit their fields are never sent, so nothing is written as zeros.
#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

struct GoodsInfo;

namespace dingjian {

// The scale upload's own goods item; price in hundredths without decimals (12.50 gives 1250).
struct GoodsInfo {
    QString name;
    std::optional<QString> barcode;
    QString price;

    static GoodsInfo create(QString name, std::optional<QString> barcode, QString price);
    // 0000 when absent; one to three characters padded with zeros to four; longer ones as they are.
    QString formatBarcode() const;
};

} // namespace dingjian

struct DingjianPlubean {
    qint64 pluNumber = 0;
    QString name;
    qint64 price = 0;
    // Record bytes 50, 51, 52, 54, 55 and 56-58.
    std::array<int, 6> settings{4, 7, 1, 0, 0, 0};
};

class DataConvertHandler {
public:
    static constexpr int kRecordSize = 128;
    static constexpr int kNameBytes = 41;

    static DingjianPlubean getPluBean(const dingjian::GoodsInfo& goods);
    static QByteArray packDataPlu(const DingjianPlubean& bean);
    // Decimal digits two a byte, right-aligned, most significant first; a number with more
    // digits than the width holds gives zeros.
    static QByteArray transToBcd(qint64 number, int width);
    // At most maxBytes of GBK, never half a character.
    static QByteArray gbkName(const QString& name, int maxBytes);

    // The goods as sent, or none when it has no code, its code is not up to eleven digits whose
    // number fits eight (leading zeros allowed), or its price is negative or over eight digits
    // of hundredths.
    static std::optional<dingjian::GoodsInfo> prepare(const ::GoodsInfo& goods);
};
