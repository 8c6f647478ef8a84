/*
 * Translates between label field ids and their captions in the current language. Both lookups walk
 * the list that labelMarkMap builds anew, so they follow a language change without any cache to
 * refresh.
 */
#include "printing/label/LabelMarks.h"

#include "languagepack/Messages.h"

// The order is that of the list, not of the ids: the second entry is the retail price, id 7.
std::vector<std::pair<QString, qint64>> labelMarkMap()
{
    // Looked up on each call: the captions follow the language when it changes.
    const std::pair<const char*, qint64> keys[] = {
        {"str_shangpinmingchen", labelmarks::goodsName},
        {"str_lingshoujia", labelmarks::retailPrice},
        {"str_danwei", labelmarks::unit},
        {"str_dianpumingcheng", labelmarks::shopName},
        {"str_space", labelmarks::specification},
        {"str_tiaoma2", labelmarks::barcode},
        {"str_dengji", labelmarks::grade},
        {"str_chandi", labelmarks::origin},
        {"str_huiyuanjia", labelmarks::memberPrice},
        {"str_gongyingshang", labelmarks::supplier},
        {"str_haomapai", labelmarks::numberPlate},
        {"str_beizhu", labelmarks::remark},
        {"str_shuliang", labelmarks::quantity},
        {"str_jialiao2", labelmarks::addOns},
        {"str_zongjia", labelmarks::totalPrice},
    };
    std::vector<std::pair<QString, qint64>> out;
    for (const auto& [key, id] : keys)
        out.emplace_back(Messages::text(QString::fromLatin1(key)), id);
    return out;
}

// Needs an exact match with a caption of the current language. If two fields share a caption, the
// earlier entry wins.
qint64 labelMarkOf(const QString& caption)
{
    for (const auto& [text, id] : labelMarkMap()) {
        if (text == caption)
            return id;
    }
    return labelmarks::customText;
}

// Mark 3 gives the current caption for the unit, while a null mark, 100 or an id outside the list
// such as 42 gives the stored text.
QString labelMarkCaption(std::optional<qint64> mark, const QString& stored)
{
    if (!mark || *mark == labelmarks::customText)
        return stored;
    for (const auto& [text, id] : labelMarkMap())
        if (id == mark)
            return text;
    return stored;
}
