#pragma once
// The text lines of the DaHua scales: the goods (PLU) record and its fields, and the hot-key
// lines. Every field has a fixed width; the goods that do not fit are never sent, so no
// field shifts the ones after it.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct GoodsInfo;
struct WeightGoodsHotkeyModel;
struct WeightGoodsHotkeyModel;

// One goods item prepared for a DaHua scale; price with two decimals, such as 12.50.
struct DaHuaGoodsInfo {
    QString name;
    std::optional<QString> barcode;
    QString price;
};

struct ChineseCodeResult {
    // Area and position, two digits each, per encoded character.
    QString codeText;
    // The full-width characters encoded, in order.
    QString convertedText;
};

class DaHuaPluHandler {
public:
    // Four digits, zeros in front; none or empty gives 0000.
    static QString formatPlu(const std::optional<QString>& code);
    // Cents in six digits: 12.5 gives 001250; unreadable text counts as 0.
    static QString getFormatPrice(const QString& price);
    // Stops at the first character without a GB2312 code (both bytes from 0xA1).
    static ChineseCodeResult getChineseCode(const QString& name);
    static QString getPLUMessage(const QString& plu, const QString& price, const QString& name);

    // A code the four-digit field holds: none, empty, or one to four digits.
    static bool fitsPlu(const std::optional<QString>& code);
    // The goods as sent, or none when it has no code, its code does not fit or its price does
    // not (negative, 10000.00 or more).
    static std::optional<DaHuaGoodsInfo> prepare(const GoodsInfo& goods);

    // A hot key's slot: its PLU of one to four digits, or without a PLU its key number below
    // 100 in four digits; none when neither fits (the slot then goes as 0000).
    static std::optional<QString> hotKeySlot(const WeightGoodsHotkeyModel& hotKey);
    // The 71 hot-key slots as two lines of 36 and 35 four-digit PLU numbers.
    static QStringList getHotKeyMessage(const std::vector<std::optional<QString>>& pluSlots);
};
