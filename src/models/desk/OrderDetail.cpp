/*
 * Maps a pre-order line to a cart line and back. Most fields are plain copies under another name;
 * the work lies in prices, in lists packed into text (tastes, add-on links, practices) and in the
 * defaults for missing values. The two directions must agree on these, since a line that is loaded
 * and saved again passes through both. Only the reading direction can fail, and only on the
 * practice text.
 */
#include "models/desk/OrderDetail.h"

#include "models/RecordKitCode.h"
#include "models/order/LineTexts.h"

std::optional<GoodsBean> OrderDetail::convertGood(const OrderDetail& d, ReadError* err)
{
    GoodsBean g;
    g.id = d.commodityId;
    g.name = d.name;
    g.originalSellPrice = d.totalPrice;
    // The discounted price wins and price is the fallback: with price 15 and no discountAfterPrice
    // the line sells at 15, with discountAfterPrice 12 it sells at 12.
    g.sellPrice = d.discountAfterPrice ? d.discountAfterPrice : d.price;
    g.buyPrice = d.buyingPrice;
    g.number = d.count;
    g.spec = d.specification;
    g.unit = d.unit;
    g.barcode = d.barcode;
    g.resUrl = d.picPath;
    g.type = d.type;
    g.commission = d.commission;
    g.style = d.style;
    g.returnReason = d.reason;
    g.remark = d.note;
    // Splitting an empty text would give one empty part and so a false taste id 0; the check
    // leaves tastes unset instead.
    if (d.tastes && !d.tastes->isEmpty()) {
        std::vector<qint64> ids;
        for (const QString& part : d.tastes->split(QLatin1Char(','))) {
            bool ok = false;
            const qint64 id = part.toLongLong(&ok);
            // A part that is no number still takes its place as 0: "3,x,5" becomes 3, 0, 5.
            ids.push_back(ok ? id : 0);
        }
        g.tastes = std::move(ids);
    }
    g.parentId = d.parentId;
    g.childId = d.childId;
    g.memberPrice = d.memberPrice;
    g.memberDiscount = d.memberDiscount;
    g.discountType = d.memberType;
    g.isPriceEdit = d.isEditPrice == 1;
    // The default matters later: convertGoods sorts lines by this value, and convertDetail writes
    // links and practices only when it is 1.
    g.commodityExtraType = d.commodityType.value_or(1);
    g.updateType = d.updateType;
    if (d.sunId && !d.sunId->isEmpty()) {
        // Links that do not decode leave the line without add-on choices.
        g.chargingRelationItems = chargingItemsFromText(*d.sunId).value_or(std::vector<ChargingRelationItem>{});
    }
    g.addMaterialId = d.addMaterialId;
    if (d.wayValue) {
        auto decoded = rk::parse(*d.wayValue);
        if (!decoded) {
            if (err)
                *err = {"wayValue", "not JSON"};
            return std::nullopt;
        }
        // A JSON null is accepted and means no practice groups; the line still converts.
        if (!decoded->is_null()) {
            ReadError inner;
            auto groups = listFromJson<PracticeBean>(*decoded, &inner);
            if (!groups) {
                // An inner key that starts with an index is joined directly, any other with a dot:
                // "[0].name" gives "wayValue[0].name", and "name" gives "wayValue.name".
                if (err)
                    *err = {"wayValue" + (inner.key.empty() || inner.key[0] == '[' ? inner.key : "." + inner.key),
                            inner.reason};
                return std::nullopt;
            }
            g.wayList = std::move(groups);
        }
        setupPracticeCheckStatus(g.wayList, d.wayValueId);
    }
    g.taxList = d.taxList;
    g.alreadyCount = d.alreadyCount;
    g.cancelAlreadyCount = d.cancelAlreadyCount;
    return g;
}

// Only sets marks and never clears one, so values that are already checked stay so.
void OrderDetail::setupPracticeCheckStatus(std::optional<std::vector<PracticeBean>>& groups,
                                           const std::optional<QString>& ids)
{
    if (!ids || ids->isEmpty() || !groups || groups->empty())
        return;
    // Ids are compared as whole parts, not as substrings: "12,3" checks the values 12 and 3 but
    // not 1 or 2.
    const QStringList parts = ids->split(QLatin1Char(','));
    for (PracticeBean& group : *groups) {
        if (!group.valueList)
            continue;
        for (PracticeInfo& value : *group.valueList) {
            if (value.valueId && parts.contains(QString::number(*value.valueId)))
                value.isCheck = true;
        }
    }
}

// Cannot fail. The salesman fields and specsIds have no source in this mapping and stay null.
OrderDetail OrderDetail::convertDetail(const GoodsBean& g)
{
    OrderDetail d;
    d.commodityId = g.id;
    d.name = g.name;
    d.totalPrice = g.originalSellPrice;
    // An unedited line with original price 20 and sell price 18 is written as price 20,
    // discountAfterPrice 18. If the price was edited to 18, both become 18 and isEditPrice is 1,
    // which is how a reader tells the two apart.
    d.price = g.isPriceEdit == true ? g.sellPrice : g.originalSellPrice;
    d.discountAfterPrice = g.sellPrice;
    d.buyingPrice = g.buyPrice;
    d.count = g.number;
    d.specification = g.spec;
    d.unit = g.unit;
    d.barcode = g.barcode;
    d.picPath = g.resUrl;
    d.type = g.type;
    d.commission = g.commission;
    d.style = g.style;
    d.note = g.remark;
    d.tastes = linetexts::tastes(g.tastes).value_or(QString());
    d.parentId = g.parentId;
    d.childId = g.childId;
    d.memberPrice = g.memberPrice;
    d.memberDiscount = g.memberDiscount;
    d.memberType = g.discountType;
    d.isEditPrice = g.isPriceEdit == true ? 1 : 0;
    d.commodityType = g.commodityExtraType;
    d.updateType = g.updateType.value_or(1);
    d.reason = g.returnReason;
    // Add-on lines, and lines with no type, leave these four texts null. The texts mirror what
    // convertGood decodes, with the chosen ids kept apart from the groups themselves.
    if (g.commodityExtraType == 1) {
        d.sunId = linetexts::relationItems(g.chargingRelationItems);
        d.wayValue = practicesToText(g.wayList);
        d.wayValueId = linetexts::chosenPracticeIds(g.wayList);
        d.wayValueName = linetexts::chosenPracticeNames(g.wayList);
    }
    d.addMaterialId = g.addMaterialId;
    if (g.taxList) {
        // The server makes its own tax records for the line; the cart line keeps its ids.
        std::vector<TaxBean> taxes = *g.taxList;
        for (TaxBean& tax : taxes)
            tax.id.reset();
        d.taxList = std::move(taxes);
    }
    d.alreadyCount = g.alreadyCount;
    d.cancelAlreadyCount = g.cancelAlreadyCount;
    return d;
}

// Gives one record per element, in order. Nested chargings are not expanded, so an add-on gets its
// own record only if it is itself an element of the list.
std::vector<OrderDetail> OrderDetail::convertDetaisList(const std::vector<GoodsBean>& lines)
{
    std::vector<OrderDetail> out;
    out.reserve(lines.size());
    for (const GoodsBean& line : lines)
        out.push_back(convertDetail(line));
    return out;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(OrderDetail);
