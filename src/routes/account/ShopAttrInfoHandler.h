#pragma once
// The rows of the create-shop form: what each row edits in the record, how its value reads
// and is written back, and the row widget itself (label at the left, value or field at the
// right). Static operations only.
#include "models/ShopModel.h"

#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

class ShopAttrInfoHandler {
public:
    static ShopInfoAttrBean createAttrBean(const QString& key, const QString& name, const QString& showName,
                                           qint64 submitType, qint64 textType);

    // Writes value into the record field the row names; nothing without a key or a record.
    static void onFieldValueChanged(CreateShopParam* record, const QVariant& value, const ShopInfoAttrBean& row);
    // The value of the record field the row names (the option's text for the coded fields);
    // null without a key or record, for an unknown key, or an absent coded value.
    static QVariant getValueFromBean(const CreateShopParam* record, const ShopInfoAttrBean& row);

    // The option lists, in the language active at their first use.
    static const QStringList& shopTypeStrs();
    static const QStringList& transferPriceTypeStrs();
    static const QStringList& softwareVersions();

    // One form row: the label (a red "*" before it when required), then right at the right
    // end, then an arrow when arrow is true. A tap anywhere on it runs onTap when given.
    static QWidget* createLeftAndRightLabelWidget(const QString& label, bool required, QWidget* right,
                                                  std::function<void()> onTap, bool arrow);
};
