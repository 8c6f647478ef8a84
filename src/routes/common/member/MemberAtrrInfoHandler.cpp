/*
 * Moves values between a member bean and the rows of a form, matched by each field's name.
 * getValueFromBean reads what a row shows, createLeftAndRightLabelWidget builds the row, and
 * onFieldValueChanged writes an edit back. Reader and writer share plainTextField for the plain
 * strings and treat the special fields one by one; a type 2 field with no known name falls through
 * to the member's custom properties. Text rows write to the bean at each edit, while choice rows
 * leave that to the caller's onTap.
 */
#include "routes/common/member/MemberAtrrInfoHandler.h"

#include "languagepack/Messages.h"
#include "routes/common/member/MemberCommonHandler.h"
#include "utils/DateFormatUtil.h"
#include "widgets/AssetImage.h"
#include "widgets/FittedFont.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QString kText = QStringLiteral("color: #333333;");
const QString kHintSheet = QStringLiteral("color: #BBBBBB;");

void bindFont(QWidget* widget, double size)
{
    SizeAdapter::bindTextSize(widget, size);
}

// The tap target of a choice row: the value (or the hint) on one line and an arrow.
class ChoiceBox : public QWidget {
public:
    // The short hint is kept only while a hint is shown, so a real value is never replaced by it.
    ChoiceBox(const QString& shown, bool isHint, const QString& shortHint, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , _onTap(std::move(onTap))
        , _shortHint(isHint ? shortHint : QString())
    {
        setObjectName(QStringLiteral("memberAttrChoice"));
        setCursor(Qt::PointingHandCursor);
        SizeAdapter::bindFixedHeight(this, 48);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(SizeAdapter::w(12), 0, SizeAdapter::w(12), 0);
        _label = new QLabel(this);
        _label->setObjectName(QStringLiteral("memberAttrChoiceText"));
        _label->setStyleSheet(isHint ? kHintSheet : kText);
        // The whole text lives in this property because the label itself holds a cut version. Each
        // resize starts again from the property, so a box that grows gets its text back.
        _label->setProperty("fullText", shown);
        bindFont(_label, 22);
        row->addWidget(_label, 1);
        auto* arrow = new QLabel(this);
        const QString picture = QStringLiteral("images/icon_right_arrow.png");
        SizeAdapter::bind(arrow, [arrow, picture] {
            const int side = SizeAdapter::w(24);
            arrow->setFixedSize(side, side);
            // Without the picture a plain character stands in for the arrow.
            if (AssetImage::exists(picture))
                arrow->setPixmap(AssetImage::pixmap(picture, QSizeF(side, side)));
            else
                arrow->setText(QStringLiteral("›"));
        });
        row->addWidget(arrow);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // One line. A hint too long for the box says only what to do ("please choice"), as the
        // text fields do, since the row's label names the field; a value is cut with an ellipsis
        // and shows whole on hover.
        const QString full = _label->property("fullText").toString();
        const QFontMetrics fm = _label->fontMetrics();
        const int room = std::max(0, _label->width());
        QString shown = full;
        // With room for 120 pixels, a hint of 150 gives way to the short hint, and a value of 150
        // is elided. A short hint that is still too wide is elided as well.
        if (fm.horizontalAdvance(full) > room && !_shortHint.isEmpty())
            shown = _shortHint;
        shown = fm.elidedText(shown, Qt::ElideRight, room);
        _label->setText(shown);
        // Set on every resize, also to nothing, so that a tooltip from a narrower size does not
        // linger once the value fits.
        _label->setToolTip(shown == full || !_shortHint.isEmpty() ? QString() : full);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that slides off the box before it is let go counts as cancelled.
        if (!rect().contains(event->position().toPoint()))
            return;
        // The keyboard focus leaves any text input first.
        if (QWidget* focused = window()->focusWidget())
            focused->clearFocus();
        if (_onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
    QString _shortHint;
    QLabel* _label = nullptr;
};

// The member's text fields kept as typed, by their form field name; null for another name.
// Member is MemberInfoBean, const or not.
template <class Member>
auto* plainTextField(Member& m, const QString& name)
{
    using Text = decltype(&m.phone);
    // Text is a pointer to const or non-const depending on the bean, so one table serves both the
    // reader and the writer. The form name need not match the member: "pointExPiredDate" is held
    // in integralTime.
    const std::pair<const char*, Text> plain[] = {
        {"phone", &m.phone},       {"name", &m.name},
        {"idcard", &m.idcard},     {"email", &m.email},
        {"address", &m.address},   {"educationBackground", &m.educationBackground},
        {"industry", &m.industry}, {"income", &m.income},
        {"habit", &m.habit},       {"pointExPiredDate", &m.integralTime},
        {"password", &m.password},
    };
    for (const auto& [fieldName, value] : plain)
        if (name == QLatin1String(fieldName))
            return value;
    // The cast gives both returns the same type, which a deduced return type requires.
    return Text(nullptr);
}

} // namespace

// Gives the caption in the program's language for the listed names. The match is exact, case
// included, and any other name gives none, so the caller needs a caption of its own for it.
std::optional<QString> MemberAtrrInfoHandler::handleAttrValueTranslate(const MemberInfoAttrBean& field)
{
    static const std::pair<const char*, const char*> labels[] = {
        {"phone", "str_shoujihao"},
        {"name", "str_xinming"},
        {"sex", "str_xinbie"},
        {"birthDay", "str_member_attr_birthday"},
        {"idcard", "str_member_attr_idcard"},
        {"email", "str_member_attr_email"},
        {"address", "str_member_attr_address"},
        // The other built-in fields: the back office names them in its own language.
        {"habit", "str_member_attr_habit"},
        {"educationBackground", "str_member_attr_education"},
        {"industry", "str_member_attr_industry"},
        {"income", "str_member_attr_income"},
    };
    const QString name = field.name.value_or(QString());
    for (const auto& [fieldName, key] : labels)
        if (name == QLatin1String(fieldName))
            return Messages::text(QString::fromLatin1(key));
    return std::nullopt;
}

// Only 3 and 4 are choices; any other text type, or none at all, is a text field.
MemberAtrrInfoHandler::DataType MemberAtrrInfoHandler::dataTypeOf(const MemberInfoAttrBean& field)
{
    if (field.textType == 3)
        return DataType::oneSelect;
    if (field.textType == 4)
        return DataType::moreSelect;
    return DataType::text;
}

// Known names are tried first and custom properties last. None comes back for a null member, a
// field without a name, or a value that is not there.
std::optional<QString> MemberAtrrInfoHandler::getValueFromBean(const MemberInfoBean* member,
                                                               const MemberInfoAttrBean& field)
{
    if (!member || !field.name)
        return std::nullopt;
    const QString& name = *field.name;
    const MemberInfoBean& m = *member;
    // The pointer says whether the name is known, not whether there is a value. A plain field that
    // is unset therefore returns none here and is not looked for further down.
    if (const std::optional<QString>* value = plainTextField(m, name))
        return *value;
    if (name == QLatin1String("level"))
        return m.memberLevelName;
    if (name == QLatin1String("sex")) // "1" male, "0" female; anything else is no gender
        return m.sex == QStringLiteral("1") || m.sex == QStringLiteral("0") ? m.sex : std::nullopt;
    if (name == QLatin1String("birthDay"))
        return DateFormatUtil::formatString(m.birthDay, DateFormatUtil::formatYmd());
    // The card number stands in when there is no NFC number. onFieldValueChanged writes nfcCardNo
    // only, so an edit leaves cardNo as it was and takes precedence from then on.
    if (name == QLatin1String("nfcCardNo"))
        return m.nfcCardNo ? m.nfcCardNo : m.cardNo;
    if (name == QLatin1String("status"))
        return MemberCommonHandler::formatMemberStatusStr(m.status);
    if (field.type != 2)
        return std::nullopt;
    // A custom property is found by the field's label in key, not by its name. The first property
    // with that label counts, and an absent label or property name compares as empty text.
    const QString label = field.key.value_or(QString());
    if (!m.properties)
        return std::nullopt;
    for (const MemberCustomAttr& attr : *m.properties) {
        if (attr.name.value_or(QString()) != label)
            continue;
        // A multiple choice goes through convertMutliData first; other custom values are returned
        // as stored.
        if (field.textType == 4)
            return MemberCommonHandler::convertMutliData(attr.value);
        return attr.value;
    }
    return std::nullopt;
}

// Writes one edited value into the bean. Text fields use text, birthday and status use number, and
// the level needs both. A null member or a field without a name changes nothing.
void MemberAtrrInfoHandler::onFieldValueChanged(MemberInfoBean* member, const QString& text,
                                                std::optional<qint64> number, const MemberInfoAttrBean& field)
{
    if (!member || !field.name)
        return;
    const QString& name = *field.name;
    MemberInfoBean& m = *member;
    // Gender and NFC number join the plain strings here, though the reader treats them apart:
    // writing needs neither its check for "1" or "0" nor its fallback to the card number.
    std::optional<QString>* value = plainTextField(m, name);
    if (!value && name == QLatin1String("sex"))
        value = &m.sex;
    if (!value && name == QLatin1String("nfcCardNo"))
        value = &m.nfcCardNo;
    if (value) {
        *value = text;
        return;
    }
    if (name == QLatin1String("birthDay")) {
        // The number is a time in milliseconds; none counts as 0.
        m.birthDay = DateFormatUtil::formatDateTimeFromMilliseconds(number.value_or(0));
        return;
    }
    if (name == QLatin1String("status")) {
        m.status = number;
        return;
    }
    if (name == QLatin1String("level")) {
        // Id and name are set together, because getValueFromBean shows the name alone and would
        // otherwise display a level other than the one the id stands for.
        m.emlId = number;
        m.memberLevelName = text;
        return;
    }
    if (field.type != 2)
        return;
    const QString label = field.key.value_or(QString());
    // The properties may be absent, so the change is made on a list of its own, empty in that
    // case, and the whole list is put back at the end.
    std::vector<MemberCustomAttr> properties = m.properties.value_or(std::vector<MemberCustomAttr>{});
    auto it = std::find_if(properties.begin(), properties.end(),
                           [&label](const MemberCustomAttr& attr) { return attr.name.value_or(QString()) == label; });
    if (it != properties.end()) {
        // Only the value changes; the property keeps its ids and its place in the list.
        it->value = text;
    } else {
        // The first value for this label adds a property that carries the member's id and shop.
        // The next edit finds it by name and updates it, so typing "ab" letter by letter adds one
        // property, not two.
        MemberCustomAttr added;
        added.id = m.id;
        added.shopId = m.shopId;
        added.memberId = m.id;
        added.name = label;
        added.value = text;
        properties.push_back(std::move(added));
    }
    m.properties = std::move(properties);
}

MemberInfoAttrBean MemberAtrrInfoHandler::createAttrBean(const QString& label, const QString& name, qint64 submitType,
                                                         qint64 textType)
{
    MemberInfoAttrBean field;
    field.key = label;
    // Type 1 keeps the field away from the custom properties, which the reader and the writer
    // touch for type 2 only.
    field.type = 1;
    field.name = name;
    field.submitType = submitType;
    field.textType = textType;
    field.textValue = QString();
    return field;
}

// Builds one row: a caption on the left and, on the right, the caller's widget, a text input or a
// choice box. A text row keeps the bare member pointer for its edits, so the bean must outlive the
// row; a null member makes those edits do nothing.
QWidget* MemberAtrrInfoHandler::createLeftAndRightLabelWidget(const MemberInfoAttrBean& field, QWidget* context,
                                                              DataType kind, const QString& hint, const QString& label,
                                                              MemberInfoBean* member, bool required,
                                                              const std::optional<QString>& value, RowOptions options)
{
    auto* row = new QWidget(context);
    row->setObjectName(QStringLiteral("memberAttrRow"));
    row->setProperty("fieldName", field.name.value_or(QString()));
    if (options.rightWidget) // a widget of the caller's may need two lines
        SizeAdapter::bind(row, [row] { row->setMinimumHeight(SizeAdapter::w(71)); });
    else
        SizeAdapter::bindFixedHeight(row, 71);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, SizeAdapter::w(24), 0);
    line->setSpacing(SizeAdapter::w(16));

    auto* caption = new QLabel(row);
    caption->setObjectName(QStringLiteral("memberAttrLabel"));
    caption->setTextFormat(Qt::RichText);
    // The caption is rich text for the sake of the red star, so the label is escaped; a label like
    // "A<B" would otherwise be read as markup.
    caption->setText((required ? QStringLiteral("<span style=\"color:#FF3B30\">*</span>") : QString())
                     + label.toHtmlEscaped());
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long label takes a second line rather than losing its end.
    caption->setWordWrap(true);
    caption->setStyleSheet(kText);
    bindFont(caption, 22);
    SizeAdapter::bindFixedWidth(caption, 180);
    line->addWidget(caption);

    if (options.rightWidget) {
        // The row becomes the parent and so the owner of the caller's widget. Kind, value and hint
        // play no part in such a row.
        options.rightWidget->setParent(row);
        line->addWidget(options.rightWidget, 1);
        return row;
    }
    const QString current = value.value_or(QString());
    if (kind == DataType::text) {
        auto* input = new QLineEdit(row);
        input->setObjectName(QStringLiteral("memberAttrInput"));
        input->setText(current);
        input->setCursorPosition(int(current.size()));
        input->setPlaceholderText(hint);
        input->setReadOnly(options.readOnly);
        if (field.name == QStringLiteral("password"))
            input->setEchoMode(QLineEdit::Password);
        input->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DDDDDD; border-radius: 4px; "
                                            "padding: 0 8px; color: #333333; }"));
        keepHintWhole(input, 22, options.shortHint);
        SizeAdapter::bindFixedHeight(input, 48);
        // The handler runs long after this call returns, when the referenced field may be gone, so
        // it takes a copy.
        const MemberInfoAttrBean copy = field;
        // textEdited fires for the user's typing but not for setText, so filling in the current
        // value above writes nothing back to the bean.
        QObject::connect(input, &QLineEdit::textEdited, row, [member, copy](const QString& text) {
            onFieldValueChanged(member, text, std::nullopt, copy);
        });
        line->addWidget(input, 1);
        return row;
    }
    const bool empty = current.isEmpty();
    // Single and multiple choice share this box and differ only in what the caller's onTap does.
    // An empty value shows the hint in its place.
    line->addWidget(new ChoiceBox(empty ? hint : current, empty, options.shortHint, std::move(options.onTap), row), 1);
    return row;
}
