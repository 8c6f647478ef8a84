// The layout of the member form, its choice rows and what their dialogs write.
#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/dialog/CommonDateRangePickerDialog.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/common/dialog/CommonMoreSelectDialog.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/common/member/MemberAtrrInfoHandler.h"
#include "routes/common/member/MemberCommonHandler.h"
#include "routes/common/member/MemberEventHandler.h"
#include "routes/member/MemberRegisterAndModifyDialog.h"
#include "routes/member/MemberWidgets.h"
#include "widgets/CommonPadding.h"
#include "widgets/LayoutClearing.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using memberwidgets::button;

namespace {

const QString kLongTermText = QStringLiteral("9999-12-31");

// Gender is not counted here, unlike in isChoice() of the dialog's other source file: its two
// buttons call write() directly and never pass through showAttrClickWidget().
bool isChoiceField(const MemberInfoAttrBean& field)
{
    return field.textType == 3 || field.textType == 4;
}

// "Please input" or "please choose": the hint without the field's name, which its label shows.
QString askOf(const MemberInfoAttrBean& field)
{
    return Messages::join(Messages::text("str_qings"),
                          Messages::text(isChoiceField(field) ? "str_xuanze" : "str_input"));
}

QString hintOf(const MemberInfoAttrBean& field)
{
    return Messages::join(askOf(field), field.key.value_or(QString()));
}

// The texts of a stored multiple choice; empty for anything but a JSON array of texts.
QStringList chosenTexts(const std::optional<QString>& stored)
{
    QStringList out;
    // With the last argument false, malformed text gives a discarded value instead of an
    // exception, and that value is not an array. So a missing or plain text ends in an empty list,
    // while ["A",1,"B"] gives A and B.
    const Json parsed = Json::parse(stored.value_or(QString()).toStdString(), nullptr, false);
    if (!parsed.is_array())
        return out;
    for (const Json& item : parsed)
        if (item.is_string())
            out << QString::fromStdString(item.get<std::string>());
    return out;
}

// The stored value of the member's last property named by the label.
std::optional<QString> propertyOf(const MemberInfoBean& member, const QString& label)
{
    std::optional<QString> value;
    // The loop runs to the end on purpose of the rule above: with two properties of the same name,
    // the later one overwrites the earlier, even if it holds no value.
    for (const MemberCustomAttr& attr : member.properties.value_or(std::vector<MemberCustomAttr>{}))
        if (attr.name.value_or(QString()) == label)
            value = attr.value;
    return value;
}

} // namespace

// Builds only the frame: title, scroll area, an empty grid and the buttons. The rows come later,
// when load() has finished and calls rebuildRows().
QWidget* MemberRegisterAndModifyDialog::buildChildWidget()
{
    auto* content = new QWidget;
    SizeAdapter::bindFixedSize(content, 1000, 860);
    auto* column = new QVBoxLayout(content);
    DesignInsets{24, 16, 24, 24}.applyTo(column);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    QLabel* title = memberwidgets::text(QStringLiteral("memberFormTitle"), 32, QColor(0xFF333333), content,
                                        Messages::text(isEdit() ? "str_huyuanbianji" : "str_huyuanzhuce"));
    top->addWidget(title);
    top->addStretch(1);
    // The icon leaves through MemberEventHandler::closeAllMemberPage(), whereas the cancel button
    // below closes this dialog itself with closeWith() and no result.
    QWidget* close = CashierDialogOpener::closeIcon([] { MemberEventHandler::closeAllMemberPage(); }, 44, content);
    close->setObjectName(QStringLiteral("memberFormClose"));
    top->addWidget(close);
    column->addLayout(top);

    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The two columns share the form's width on any screen: the form scrolls down, never sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    auto* avatar = new NetworkImageWidget(184, 184, 92, QString(), body);
    avatar->setPlaceholder(QStringLiteral("images/icon_account_default.jpg"));
    avatar->setObjectName(QStringLiteral("memberFormAvatar"));
    // Stays hidden until rebuildRows() has rows to show, so a form that is loading or failed to
    // load shows no lone picture.
    avatar->hide();
    _avatar = avatar;
    bodyColumn->addWidget(avatar, 0, Qt::AlignHCenter);
    _grid = new QGridLayout;
    _grid->setHorizontalSpacing(SizeAdapter::w(8));
    // Equal stretch gives both columns the same share of the width; it works together with the
    // ignored width hint that rebuildRows() sets on each row.
    _grid->setColumnStretch(0, 1);
    _grid->setColumnStretch(1, 1);
    bodyColumn->addLayout(_grid);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(
        QStringLiteral("memberFormCancel"), Messages::text("str_cancel"), false, 200, 56, [this] { closeWith(); },
        content));
    buttons->addSpacing(SizeAdapter::w(32));
    buttons->addWidget(button(
        QStringLiteral("memberFormSubmit"), Messages::text(isEdit() ? "str_save" : "str_zhuce"), true, 200, 56,
        [this] { submit(); }, content));
    buttons->addStretch(1);
    column->addLayout(buttons);
    return content;
}

// Draws the whole form anew from _rows and _member. No value lives only in a choice widget, so a
// change has to reach _member before this runs or it is lost from view.
void MemberRegisterAndModifyDialog::rebuildRows()
{
    if (!_grid)
        return;
    clearLayoutLater(_grid);
    _avatar->setVisible(!_rows.empty());
    // The grid belongs to the layout of the scrolled body, so this gives the body widget, and new
    // rows become its children.
    QWidget* parent = _grid->parentWidget();
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        QWidget* row = buildRow(_rows[i], parent);
        // An ignored horizontal policy keeps a long label or value from widening its column and
        // upsetting the even split.
        row->setSizePolicy(QSizePolicy::Ignored, row->sizePolicy().verticalPolicy());
        // Rows fill the grid from left to right, two to a line: index 0 goes to (0,0), 1 to (0,1),
        // 2 to (1,0), and the last of five rows sits alone at (2,0).
        _grid->addWidget(row, int(i / 2), int(i % 2));
    }
}

QWidget* MemberRegisterAndModifyDialog::buildRow(const MemberInfoAttrBean& field, QWidget* parent)
{
    using Handler = MemberAtrrInfoHandler;
    // Null while no member is loaded, for instance after a failed lookup when editing; the row is
    // then built without a record.
    MemberInfoBean* member = _member ? &*_member : nullptr;
    const QString name = field.name.value_or(QString());
    const bool required = field.submitType == 1;
    const QString label = field.key.value_or(QString());
    // Gender and expiry bring their own controls and get no tap handler. The handler for the other
    // rows captures the field by value, so it does not depend on the element of _rows it was built
    // from.
    Handler::RowOptions options;
    if (name == QLatin1String("sex"))
        options.rightWidget = buildGenderChoice(parent);
    else if (name == QLatin1String("pointExPiredDate"))
        options.rightWidget = buildExpiryBox(parent);
    else
        options.onTap = [this, field] { showAttrClickWidget(field); };
    // The phone is fixed once the record has an id. A new member has none, so the phone can still
    // be typed there, even when it was filled in beforehand.
    options.readOnly = name == QLatin1String("phone") && member && member->id.has_value();
    options.shortHint = askOf(field);
    const Handler::DataType kind = field.textType == 3 ? Handler::DataType::oneSelect
        : field.textType == 4                          ? Handler::DataType::moreSelect
                                                       : Handler::DataType::text;
    return Handler::createLeftAndRightLabelWidget(field, parent, kind, hintOf(field), label, member, required,
                                                  Handler::getValueFromBean(member, field), std::move(options));
}

QWidget* MemberRegisterAndModifyDialog::buildGenderChoice(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // Only a gender on record or tapped shows chosen: a member without one is written without one.
    const QString sex = _member ? _member->sex.value_or(QString()) : QString();
    const MemberInfoAttrBean field = MemberAtrrInfoHandler::createAttrBean(QString(), QStringLiteral("sex"), 1, 1);
    // The codes are what the record stores: "1" for the male button and "0" for the female one.
    // Any other stored value leaves both unchosen.
    const std::pair<const char*, const char*> choices[] = {{"1", "str_lan"}, {"0", "str_nv"}};
    for (const auto& [code, caption] : choices) {
        const QString value = QString::fromLatin1(code);
        QPushButton* choice = button(
            value == QLatin1String("1") ? QStringLiteral("memberFormMale") : QStringLiteral("memberFormFemale"),
            Messages::text(caption), sex == value, 80, 48, [this, field, value] { write(field, value); }, box);
        choice->setCheckable(true);
        // The checked state follows the record. A tap writes the code, and the rebuild queued by
        // write() then draws both buttons again, which clears the other one.
        choice->setChecked(sex == value);
        row->addWidget(choice);
    }
    row->addStretch(1);
    return box;
}

QWidget* MemberRegisterAndModifyDialog::buildExpiryBox(QWidget* parent)
{
    auto* box = new QWidget(parent);
    // The date above the long-term tick: side by side they do not fit a narrow column.
    auto* row = new QVBoxLayout(box);
    row->setContentsMargins(0, SizeAdapter::w(8), 0, SizeAdapter::w(8));
    const QString date = _member ? _member->integralTime.value_or(QString()) : QString();
    // Only this exact text counts as long term. The lambdas below may keep the flag from build
    // time, because a change of the expiry rebuilds the box.
    const bool longTerm = date == kLongTermText;
    const MemberInfoAttrBean field
        = MemberAtrrInfoHandler::createAttrBean(Messages::text("str_jfdqr"), QStringLiteral("pointExPiredDate"), 1, 3);
    auto* shown = new QPushButton(date, box);
    shown->setObjectName(QStringLiteral("memberFormExpiryDate"));
    shown->setFlat(true);
    shown->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #DDDDDD; border-radius: 4px; "
                                        "color: #333333; text-align: left; padding: 0 8px; }"));
    SizeAdapter::bindFixedHeight(shown, 48);
    // While long term is ticked the date button does nothing; the tick has to be removed before a
    // date can be picked.
    connect(shown, &QPushButton::clicked, this, [this, field, longTerm] {
        if (!longTerm)
            showAttrClickWidget(field);
    });
    row->addWidget(shown, 1);
    auto* tick = new QCheckBox(Messages::text("str_zhangqi"), box);
    tick->setObjectName(QStringLiteral("memberFormLongTerm"));
    tick->setChecked(longTerm);
    // The clicked signal comes from the user's action and not from setChecked(), so drawing the
    // box never changes the record.
    connect(tick, &QCheckBox::clicked, this, [this, field, longTerm] {
        if (!_member)
            return;
        // Removing the tick clears the expiry instead of restoring an earlier date, so
        // checkMember() refuses the record until a new date is picked.
        if (longTerm)
            _member->integralTime.reset();
        else
            _member->integralTime = kLongTermText;
        // Queued for the same reason as in write(): the rebuild removes the tick box whose click
        // is still being handled.
        QMetaObject::invokeMethod(
            this, [this] { rebuildRows(); }, Qt::QueuedConnection);
    });
    row->addWidget(tick, 0, Qt::AlignLeft);
    return box;
}

// The one way the choices, the gender buttons and the date picker change the record. Some fields
// need a number beside or instead of the text: a level passes its name and id, a status its text
// and code, a birthday an empty text and milliseconds.
void MemberRegisterAndModifyDialog::write(const MemberInfoAttrBean& field, const QString& text,
                                          std::optional<qint64> number)
{
    MemberAtrrInfoHandler::onFieldValueChanged(_member ? &*_member : nullptr, text, number, field);
    // The tapped row goes away with the rebuild: rebuild once its click has ended.
    QMetaObject::invokeMethod(
        this, [this] { rebuildRows(); }, Qt::QueuedConnection);
}

void MemberRegisterAndModifyDialog::showAttrClickWidget(const MemberInfoAttrBean& field)
{
    // Rows with typed text also carry this tap handler; for them there is no dialog to open.
    if (!isChoiceField(field))
        return;
    // chooseFor() takes its field by value, since the coroutine outlives this call and the
    // reference passed in.
    startDetached(chooseFor(field), this, QStringLiteral("memberFormChoice"));
}

void MemberRegisterAndModifyDialog::pickDate(const MemberInfoAttrBean& field)
{
    // The callback can come after this dialog is gone, so it holds a guarded pointer and not a
    // bare this.
    QPointer<MemberRegisterAndModifyDialog> self(this);
    const QString name = field.name.value_or(QString());
    // The expiry is kept as a date, the birthday as the moment of its midnight.
    std::function<void(QDate)> picked = [self, field, name](QDate date) {
        if (!self)
            return;
        // Midnight is taken in the local time zone, so the number depends on the machine: 2
        // January 1970 gives 86400000 in UTC but 57600000 at UTC+8.
        if (name == QLatin1String("birthDay"))
            self->write(field, QString(), QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch());
        else
            self->write(field, date.toString(QStringLiteral("yyyy-MM-dd")));
    };
    auto* picker = new CommonDateRangePickerDialog(DateRangePickerSelectionMode::Single, {}, picked);
    picker->setObjectName(QStringLiteral("memberFormDatePicker"));
    // The chosen date arrives through the callback above; the result of the dialog itself is not
    // used.
    startDetached(CashierDialogOpener::showForResult(this, picker), this, QStringLiteral("memberFormDate"));
}

// Opens the dialog that fits the field and writes the choice. Dates, level and status are handled
// first because they need a number or a picker, then multiple choices, then plain single choices.
// Closing a dialog without a choice leaves the record as it was.
QCoro::Task<> MemberRegisterAndModifyDialog::chooseFor(MemberInfoAttrBean field)
{
    QPointer<MemberRegisterAndModifyDialog> self(this);
    const QString name = field.name.value_or(QString());
    const QString label = field.key.value_or(QString());
    // A copy, used only to mark the present choice; the new value goes through write() into the
    // live record. Without a member nothing is marked.
    const MemberInfoBean current = _member.value_or(MemberInfoBean{});
    const QString title = Messages::join(Messages::text("str_check"), label);
    if (field.type == 1 && (name == QLatin1String("pointExPiredDate") || name == QLatin1String("birthDay"))) {
        pickDate(field);
        co_return;
    }
    if (field.type == 1 && name == QLatin1String("level")) {
        QStringList names;
        for (const MemberLevelBean& level : _levelList)
            names << level.memberName.value_or(QString());
        const std::optional<QString> title2 = Messages::text("str_xuanzedengji");
        const std::optional<QStringList> list = names;
        const std::optional<QString> marked = current.memberLevelName;
        const std::optional<QString> chosen = co_await CommonSingleSelectDialog::show(this, title2, list, marked);
        if (!self || !chosen)
            co_return;
        // The dialog returns only a name, so the id is found by searching for it. If two levels
        // share a name, the first one's id is written; a level without a name matches nothing and
        // writes nothing.
        const auto level = std::find_if(self->_levelList.begin(), self->_levelList.end(),
                                        [&](const MemberLevelBean& l) { return l.memberName == *chosen; });
        if (level != self->_levelList.end())
            self->write(field, level->memberName.value_or(QString()), level->id);
        co_return;
    }
    if (field.type == 1 && name == QLatin1String("status")) {
        // The order is part of the stored data: the code written below is the position plus one,
        // so the second text, str_guashi, is stored as 2. Moving or inserting a text changes the
        // meaning of the codes.
        const QStringList texts{Messages::text("str_zhenchang"), Messages::text("str_guashi"),
                                Messages::text("str_tingyong"), Messages::text("str_zuofei")};
        const QString marked = MemberCommonHandler::formatMemberStatusStr(current.status);
        // A status without a text opens the dialog with nothing marked, rather than with an empty
        // string as the selection.
        const std::optional<QString> selected = marked.isEmpty() ? std::nullopt : std::optional(marked);
        const std::optional<QString> title2 = Messages::text("str_xuanzezhangtai");
        const std::optional<QStringList> list = texts;
        const std::optional<QString> chosen = co_await CommonSingleSelectDialog::show(this, title2, list, selected);
        if (self && chosen && texts.contains(*chosen))
            self->write(field, *chosen, texts.indexOf(*chosen) + 1);
        co_return;
    }
    const QStringList options = MemberCommonHandler::convertJosn2List(field);
    // Fields of type 2 are kept in the member's properties and found by their label, not by their
    // name.
    if (field.type == 2 && field.textType == 4) {
        const QStringList ticked = chosenTexts(propertyOf(current, label));
        QList<CommonMoreSelectBean> rows;
        // Only current options become rows. A stored choice that has since left the configuration
        // is not shown and drops out when the list is confirmed.
        for (int i = 0; i < options.size(); ++i)
            rows << CommonMoreSelectBean::create(i, options[i], options[i], ticked.contains(options[i]));
        const std::optional<QString> title2 = title;
        // The dialog receives a pointer to rows and the ticks are read back from there; the result
        // only tells a confirmation from a dismissal. The list lives in the coroutine's frame, so
        // it remains valid during the wait.
        const std::optional<QList<CommonMoreSelectBean>> result
            = co_await CommonMoreSelectDialog::show(this, title2, &rows);
        if (!self || !result)
            co_return;
        // Stored as a JSON array in option order, the form chosenTexts() reads back: A and C
        // ticked out of A, B, C give ["A","C"]. Confirming with nothing ticked writes [] and so
        // clears the earlier choice.
        Json array = Json::array();
        for (const CommonMoreSelectBean& row : rows)
            if (row.status.value_or(false))
                array.push_back(row.name.value_or(QString()).toStdString());
        self->write(field, QString::fromStdString(array.dump()));
        co_return;
    }
    const bool builtInChoice = field.type == 1
        && QStringList{QStringLiteral("educationBackground"), QStringLiteral("industry"), QStringLiteral("income"),
                       QStringLiteral("habit")}
               .contains(name);
    // What remains must be one of the four named built-in lists or a type 2 single choice; a tap
    // on any other field ends here without a dialog.
    if (!builtInChoice && !(field.type == 2 && field.textType == 3))
        co_return;
    // The present value comes from where the field is stored: the labelled property for type 2,
    // the record's own member for the built-in lists.
    const std::optional<QString> selected
        = field.type == 2 ? propertyOf(current, label) : MemberAtrrInfoHandler::getValueFromBean(&current, field);
    const std::optional<QString> title2 = title;
    const std::optional<QStringList> list = options;
    const std::optional<QString> chosen = co_await CommonSingleSelectDialog::show(this, title2, list, selected);
    if (self && chosen)
        self->write(field, *chosen);
}
