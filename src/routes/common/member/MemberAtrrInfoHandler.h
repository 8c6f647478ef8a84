#pragma once
// The configurable member form: the labels of the built-in fields, how a field reads its
// value from a member record and writes it back, and the one form row the register and
// edit dialog lays out. Static, no state.
#include "models/member/MemberInfoAttrBean.h"
#include "models/member/MemberInfoBean.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The optional parts of a member form row.
struct MemberAttrRowOptions {
    std::function<void()> onTap;
    bool readOnly = false;
    QWidget* rightWidget = nullptr;
    // Shown in place of the hint when the whole hint does not fit the field.
    QString shortHint;
};

class MemberAtrrInfoHandler {
public:
    // How a form row takes its value: typed, or chosen among options (one or several).
    enum class DataType { text, oneSelect, moreSelect };

    // The language-pack label of seven built-in fields; none for any other name.
    static std::optional<QString> handleAttrValueTranslate(const MemberInfoAttrBean& field);
    // The field's kind by its "textType": 3 one choice, 4 several, anything else text.
    static DataType dataTypeOf(const MemberInfoAttrBean& field);

    // The field's value in the member record; none without a member or a field name.
    static std::optional<QString> getValueFromBean(const MemberInfoBean* member, const MemberInfoAttrBean& field);
    // Writes the field's value into the member record; the number is given for "birthDay"
    // (epoch milliseconds), "status" and "level" (the level id). No member: nothing.
    static void onFieldValueChanged(MemberInfoBean* member, const QString& text, std::optional<qint64> number,
                                    const MemberInfoAttrBean& field);

    // A built-in field with an empty option list.
    static MemberInfoAttrBean createAttrBean(const QString& label, const QString& name, qint64 submitType,
                                             qint64 textType);

    // One row of the member form: the label column (a red "*" when required) and the value
    // part. A text row writes every edit into *member (which must outlive the row); a choice
    // row runs onTap; a given rightWidget replaces the value part.
    using RowOptions = MemberAttrRowOptions;
    static QWidget* createLeftAndRightLabelWidget(const MemberInfoAttrBean& field, QWidget* context, DataType kind,
                                                  const QString& hint, const QString& label, MemberInfoBean* member,
                                                  bool required, const std::optional<QString>& value,
                                                  RowOptions options = {});
};
