/*
 * Folds goods lines that agree in every compared part into one line with a count. A first pass
 * writes a text feature into each line, and a second keeps the first line of each feature and
 * counts the rest onto it. The caller's vector is replaced by the kept lines.
 */
#include "routes/common/goods/GoodsMergePrintHandler.h"

#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"

#include <QHash>
#include <QStringList>

namespace {

// Writes a missing text as a word, which keeps it apart from an empty one.
QString orNull(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("null"));
}

} // namespace

void GoodsMergePrintHandler::mergeWithGoodsBeans(std::vector<GoodsBean>& lines)
{
    if (lines.empty())
        return;
    for (GoodsBean& line : lines) {
        // Price and number are compared as formatted text, not as raw doubles.
        line.mergeFeature = getMergeMatchFeature(
            line.id ? QString::number(*line.id) : QStringLiteral("null"),
            NumberUtil::money(line.sellPrice.value_or(0.0)),
            *NumberUtil::formatDoubleNumber(line.number.value_or(0.0), 3, true), orNull(line.remark),
            orNull(GoodsCommonHandler::getTasteIds(line.tastes)), orNull(getRelationString(line.chargingRelationItems)),
            orNull(GoodsCommonHandler::createGoodsPracticeSelectedIdsValue(line)));
    }
    std::vector<GoodsBean> kept;
    // Holds positions in kept rather than pointers, since push_back may move the elements.
    QHash<QString, std::size_t> firstOf;
    for (GoodsBean& line : lines) {
        const auto found = firstOf.constFind(*line.mergeFeature);
        if (found != firstOf.cend()) {
            GoodsBean& first = kept[*found];
            // Only the count grows: three equal lines with number 2 become one line with number 2
            // and mergeCount 3.
            first.mergeCount = ArithmeticComputor::add(first.mergeCount.value_or(1.0), 1.0);
            continue;
        }
        // The size before push_back is the position this line will get, and the feature must be
        // read before the line is moved.
        firstOf.insert(*line.mergeFeature, kept.size());
        line.mergeCount = 1.0;
        kept.push_back(std::move(line));
    }
    lines = std::move(kept);
}

QString GoodsMergePrintHandler::getMergeMatchFeature(const QString& id, const QString& price, const QString& number,
                                                     const QString& remark, const QString& tastes,
                                                     const QString& relations, const QString& practices)
{
    // Each part goes with its length: a remark or an add-on text can hold any character, so no
    // separator alone would keep "1" + "12.00" apart from "11" + "2.00".
    QString feature;
    // Id "1" with price "12.00" gives "1:1;5:12.00;", while "11" with "2.00" gives "2:11;4:2.00;".
    for (const QString* part : {&id, &price, &number, &remark, &tastes, &relations, &practices})
        feature += QString::number(part->size()) + QLatin1Char(':') + *part + QLatin1Char(';');
    return feature;
}

std::optional<QString>
GoodsMergePrintHandler::getRelationString(const std::optional<std::vector<ChargingRelationItem>>& items)
{
    if (!items || items->empty())
        return std::nullopt;
    QStringList parts;
    // Links are written in their given order, so the same links in another order give a different
    // text and their lines stay apart.
    for (const ChargingRelationItem& item : *items)
        parts << (item.commodityId ? QString::number(*item.commodityId) : QStringLiteral("null")) + QLatin1Char('x')
                + NumberUtil::formatDoubleNumber(item.commodityNum.value_or(0.0), 0, false).value_or(QString());
    return parts.join(QLatin1Char(','));
}
