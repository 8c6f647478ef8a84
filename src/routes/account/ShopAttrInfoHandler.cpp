/*
 * Ties the rows of a form to the fields of a CreateShopParam through key strings, and builds the
 * widget of a row. Two lookup tables turn a key into a pointer to a text or switch member; the
 * writer stores through that pointer and the reader looks through it, so a key added to a table
 * works in both directions. Coded fields hold a number that counts from 1 into an option list, and
 * the reader turns it into that option's text. The option lists are built once and then shared by
 * reference.
 */
#include "routes/account/ShopAttrInfoHandler.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Keeps the order of the keys, which matters because optionText finds a text by its position.
QStringList textsOfKeys(std::initializer_list<const char*> keys)
{
    QStringList out;
    for (const char* key : keys)
        out << Messages::text(QString::fromLatin1(key));
    return out;
}

// The option at position value - 1; null when absent or out of the list.
QVariant optionText(const QStringList& options, const std::optional<qint64>& value)
{
    // The range is checked before indexing because the list operator requires a valid index. With
    // two options, value 2 gives the text at index 1, while 0 and 3 give null.
    if (!value || *value < 1 || *value > options.size())
        return {};
    return options[*value - 1];
}

// The text field of the record that key names; none for other keys.
std::optional<QString>* shopTextField(CreateShopParam& r, const QString& key)
{
    // The table holds addresses inside the given record, so it is rebuilt on each call and the
    // returned pointer is valid only as long as that record. A null pointer means the key is not a
    // text field; an absent value is a valid pointer to an empty optional.
    const std::pair<const char*, std::optional<QString>*> fields[] = {{"name", &r.name},
                                                                      {"shortName", &r.shortName},
                                                                      {"address", &r.address},
                                                                      {"logoUrl", &r.logoUrl},
                                                                      {"contacts", &r.contacts},
                                                                      {"contactsTel", &r.contactsTel},
                                                                      {"softwareVersion", &r.softwareVersion}};
    for (const auto& [name, field] : fields)
        if (key == QLatin1String(name))
            return field;
    return nullptr;
}

// The head-office switch of the record that key names; none for other keys.
std::optional<bool>* shopSwitchField(CreateShopParam& r, const QString& key)
{
    // Kept apart from the texts because the members have another type. No key stands in both
    // tables, so the order in which callers try them does not matter.
    const std::pair<const char*, std::optional<bool>*> fields[]
        = {{"headquartersModifyPrice", &r.headquartersModifyPrice},
           {"useHeadquartersUnifiedPrice", &r.useHeadquartersUnifiedPrice},
           {"useHeadquartersSupplier", &r.useHeadquartersSupplier},
           {"useHeadquartersCustomer", &r.useHeadquartersCustomer}};
    for (const auto& [name, field] : fields)
        if (key == QLatin1String(name))
            return field;
    return nullptr;
}

} // namespace

ShopInfoAttrBean ShopAttrInfoHandler::createAttrBean(const QString& key, const QString& name, const QString& showName,
                                                     qint64 submitType, qint64 textType)
{
    ShopInfoAttrBean bean;
    bean.key = key;
    bean.name = name;
    bean.showName = showName;
    bean.submitType = submitType;
    bean.textType = textType;
    bean.textValue = QString(QLatin1String(""));
    return bean;
}

// Tries the text table, then the switch table, then the coded keys. A key found in none of them,
// such as "provinceCityArea", changes nothing, so that row can be read here but not written.
void ShopAttrInfoHandler::onFieldValueChanged(CreateShopParam* record, const QVariant& value,
                                              const ShopInfoAttrBean& row)
{
    const QString key = row.key.value_or(QString());
    if (!record || key.isEmpty())
        return;
    CreateShopParam& r = *record;
    // A null value clears a text field to absent. A switch differs: null converts to false, which
    // is stored as a present value.
    if (std::optional<QString>* text = shopTextField(r, key))
        *text = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    else if (std::optional<bool>* on = shopSwitchField(r, key))
        *on = value.toBool();
    else if (key == QLatin1String("shopType"))
        r.shopType = value.toLongLong();
    else if (key == QLatin1String("transferPriceType"))
        r.transferPriceType = value.toLongLong();
}

// The mirror of onFieldValueChanged, except that coded fields come back as text: what is read for
// "shopType" cannot be written back as it is.
QVariant ShopAttrInfoHandler::getValueFromBean(const CreateShopParam* record, const ShopInfoAttrBean& row)
{
    const QString key = row.key.value_or(QString());
    if (!record || key.isEmpty())
        return {};
    // Read through the same field table as the writer; nothing is written here.
    CreateShopParam& r = const_cast<CreateShopParam&>(*record);
    if (const std::optional<QString>* text = shopTextField(r, key))
        return *text ? QVariant(**text) : QVariant();
    if (const std::optional<bool>* on = shopSwitchField(r, key))
        return *on ? QVariant(**on) : QVariant();
    // The three parts are joined without a separator and an absent part adds nothing, so province
    // "P" and area "A" without a city read as "PA".
    if (key == QLatin1String("provinceCityArea"))
        return r.province.value_or(QString()) + r.city.value_or(QString()) + r.area.value_or(QString());
    if (key == QLatin1String("shopType"))
        return optionText(shopTypeStrs(), r.shopType);
    if (key == QLatin1String("transferPriceType"))
        return optionText(transferPriceTypeStrs(), r.transferPriceType);
    return {};
}

const QStringList& ShopAttrInfoHandler::shopTypeStrs()
{
    // The order is the meaning of the stored number: 1 is the first key, 2 the second. Reordering
    // the keys would change how existing records read.
    static const QStringList list = textsOfKeys({"str_zhiying", "str_jiameng"});
    return list;
}

const QStringList& ShopAttrInfoHandler::transferPriceTypeStrs()
{
    // Values 1 to 4 in this order, under the same rule as shopTypeStrs.
    static const QStringList list = textsOfKeys({"str_diaobo", "str_jinhuo", "str_linshou", "str_chenbeng"});
    return list;
}

const QStringList& ShopAttrInfoHandler::softwareVersions()
{
    // The product's industry editions, in the order of the choice sheet.
    static const QStringList list
        = textsOfKeys({"str_biaozhunban", "str_shenxianban", "str_linshouban", "str_canyinban", "str_muyinban",
                       "str_meiyeban", "str_kafeiban", "str_fuzhuangban", "str_shangchaoban"});
    return list;
}

QWidget* ShopAttrInfoHandler::createLeftAndRightLabelWidget(const QString& label, bool required, QWidget* right,
                                                            std::function<void()> onTap, bool arrow)
{
    // Tested before the move on the next line, after which the state of onTap is no longer
    // specified.
    const bool tappable = bool(onTap);
    auto* row = new TapArea(std::move(onTap));
    row->setObjectName(QStringLiteral("shopAttrRow"));
    row->setFill(Qt::white);
    row->setBottomBorder(QColor(0xFFEBEEF5), 1);
    if (!tappable)
        row->setCursor(Qt::ArrowCursor);
    auto* line = new QHBoxLayout(row);
    SizeAdapter::bind(row, [row, line] {
        row->setMinimumHeight(SizeAdapter::w(90));
        line->setContentsMargins(SizeAdapter::w(30), SizeAdapter::w(10), SizeAdapter::w(30), SizeAdapter::w(10));
        line->setSpacing(SizeAdapter::w(16));
    });
    // The mark exists even when the row is optional; its fixed width keeps the titles of both
    // kinds of row aligned.
    auto* mark = new QLabel(required ? QStringLiteral("*") : QString());
    auto* title = new QLabel(label);
    title->setObjectName(QStringLiteral("shopAttrLabel"));
    auto* chevron = arrow ? new QLabel(QStringLiteral("›")) : nullptr;
    SizeAdapter::bind(title, [mark, title, chevron] {
        mark->setStyleSheet(Theme::textSheet(Theme::alertRed, SizeAdapter::w(24)));
        mark->setFixedWidth(SizeAdapter::w(14));
        title->setStyleSheet(Theme::textSheet(Theme::textDark, SizeAdapter::w(24)));
        title->setMinimumWidth(SizeAdapter::w(170));
        if (chevron)
            chevron->setStyleSheet(Theme::textSheet(Theme::secondaryText, SizeAdapter::w(30)));
    });
    // Mouse events pass through these labels to the row, so a tap on the text counts as a tap on
    // the row. The widget at the right is left alone and can handle its own clicks.
    for (QLabel* l : {mark, title})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(mark);
    line->addWidget(title);
    // Either the right widget or an empty stretch takes the spare width, which pushes the arrow to
    // the end of the row.
    if (right)
        line->addWidget(right, 1);
    else
        line->addStretch(1);
    if (chevron) {
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(chevron);
    }
    return row;
}
