/*
 * Builds a shop's scale hot keys from the weighed goods of the demo data, in catalogue order.
 */
#include "DemoScaleHotKeys.h"

namespace demo {

Json scaleHotKeys(const Json& data, qint64 shopId, qint64 size)
{
    bool known = false;
    for (const Json& shop : data.value("shops", Json::array()))
        known = known || idOf(shop.value("shopId", Json())) == shopId;
    Json keys = Json::array();
    if (!known)
        return keys;
    qint64 key = 0;
    for (const Json& goods : data.value("catalogue", Json::object()).value("goods", Json::array())) {
        // Tested before the key is raised, so numbering stops at 8, and goods that are not weighed
        // use up no number: the third weighed item gets key 3 wherever it stands in the catalogue.
        if (idOf(goods.value("type", Json())) != 2 || key >= 8 || qint64(keys.size()) >= size)
            continue;
        ++key;
        Json hotKey{{"price", QString::number(numberOf(goods, "sellPrice"), 'f', 2).toStdString()},
                    {"name", goods.value("name", "")},
                    {"hotKey", key},
                    {"commodityId", goods.value("id", Json())}};
        if (key <= 6 || key == 8)
            hotKey["plu"] = key == 8 ? std::string("12345") : goods.value("barcode", "");
        keys.push_back(std::move(hotKey));
    }
    return keys;
}

} // namespace demo
