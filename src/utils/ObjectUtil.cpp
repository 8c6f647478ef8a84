/*
 * Looks inside a QVariant: invalid, null or an empty list is empty; an empty string is not.
 */
#include "utils/ObjectUtil.h"

bool ObjectUtil::isEmptyVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    const int type = value.metaType().id();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList || type == QMetaType::QByteArrayList)
        return value.toList().isEmpty();
    return false;
}
