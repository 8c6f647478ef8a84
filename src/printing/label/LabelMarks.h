#pragma once
// The data fields a label element can stand for, by mark id, and the map from their shown
// captions to the ids (the editor's list of fields to add, in its order).
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace labelmarks {

inline constexpr qint64 goodsName = 1;
inline constexpr qint64 origin = 2;
inline constexpr qint64 unit = 3;
inline constexpr qint64 specification = 4;
inline constexpr qint64 grade = 5;
inline constexpr qint64 barcode = 6;
inline constexpr qint64 retailPrice = 7;
inline constexpr qint64 shopName = 8;
inline constexpr qint64 memberPrice = 9;
inline constexpr qint64 supplier = 10;
inline constexpr qint64 numberPlate = 11;
inline constexpr qint64 remark = 12;
inline constexpr qint64 quantity = 13;
inline constexpr qint64 totalPrice = 14;
inline constexpr qint64 addOns = 15;
inline constexpr qint64 customText = 100;

} // namespace labelmarks

// Caption in the current language to mark id, 15 entries in the editor's order.
std::vector<std::pair<QString, qint64>> labelMarkMap();
// The mark id of a caption; a caption that is no mark text is a custom text.
qint64 labelMarkOf(const QString& caption);
// The caption a label element shows: a data field's in the current language, whatever language
// its template was saved in; a custom text (or an unknown mark) as it was stored.
QString labelMarkCaption(std::optional<qint64> mark, const QString& stored);
