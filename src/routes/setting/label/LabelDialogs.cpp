/*
 * Asks the cashier for one choice from a list, a label size or a line of text, each in its own
 * centre dialog. A static show method creates the dialog, waits for it to close and turns the
 * returned QVariant into an optional. The variant's type carries the meaning: each show accepts
 * just the type its own dialog closes with, and anything else counts as no answer. What
 * buildChildWidget passes to closeWith and what show tests must therefore change together. The two
 * dialogs with fields remember one of them while building, so that onBuildFinish can focus it.
 */
#include "routes/setting/label/LabelDialogs.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/base/dialog/GetDialog.h"
#include "routes/setting/label/PriceLabelWidgets.h"
#include "widgets/AssetImage.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb kLabelDialogStrip = 0xFFF2F3F5;

// The grey strip with the title and the close picture.
QWidget* labelDialogStrip(BaseCenterDialog* dialog, const QString& title)
{
    auto* strip = new QWidget;
    strip->setAttribute(Qt::WA_StyledBackground);
    // Written without a selector, the rule also reaches the strip's children, so the title and the
    // close area take the same grey unless they set their own background.
    strip->setStyleSheet(QStringLiteral("background:%1;").arg(Theme::css(kLabelDialogStrip)));
    // LabelSettingDialog subtracts this same 72 from the room it gives its options, so the two
    // values have to stay equal.
    strip->setFixedHeight(SizeAdapter::w(72));
    auto* line = new QHBoxLayout(strip);
    line->addWidget(pricelabel::labelText(title, Theme::textDark, 26));
    line->addStretch(1);
    // Closing passes no value, which the show methods turn into nullopt.
    auto* close = new TapArea([dialog] { dialog->closeWith(); });
    close->setObjectName(QStringLiteral("dialogClose"));
    close->setFixedSize(SizeAdapter::w(40), SizeAdapter::w(40));
    auto* icon = new QLabel;
    icon->setPixmap(AssetImage::pixmap(QStringLiteral("images/icon_dialog_orange_close.png"),
                                       QSizeF(SizeAdapter::w(32), SizeAdapter::w(32))));
    auto* iconLine = new QHBoxLayout(close);
    iconLine->setContentsMargins(0, 0, 0, 0); // the picture whole inside its tap area
    iconLine->addWidget(icon, 0, Qt::AlignCenter);
    line->addWidget(close);
    return strip;
}

// Shown now: what the cashier types goes to the field, over the text it holds.
void focusLabelDialogField(QLineEdit* field)
{
    // Without a field the focus stays where it is.
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    // With 60 in the field, typing 80 leaves 80 and not 6080.
    field->selectAll();
}

// A primary button is filled with the theme colour and has white text; the other kind is white
// with dark text and a grey border.
QPushButton* labelDialogButton(const QString& text, const QString& objectName, bool primary)
{
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setMinimumHeight(SizeAdapter::w(64));
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:6px;"
                                    "font-size:%4px;}")
                         .arg(primary ? Theme::css(Theme::primary) : QStringLiteral("white"),
                              primary ? QStringLiteral("white") : Theme::css(Theme::textDark),
                              Theme::css(primary ? Theme::primary : Theme::hintGrey))
                         .arg(SizeAdapter::w(24)));
    return b;
}

QLineEdit* labelDialogField(const QString& text, const QString& objectName)
{
    auto* field = new QLineEdit(text);
    field->setObjectName(objectName);
    field->setMinimumHeight(SizeAdapter::w(60));
    field->setStyleSheet(QStringLiteral("font-size:%1px;").arg(SizeAdapter::w(24)));
    return field;
}

} // namespace

LabelSettingDialog::LabelSettingDialog(QString current, QStringList options, QWidget* parent)
    : BaseCenterDialog({}, parent)
    , _current(std::move(current))
    , _options(std::move(options))
{
    setObjectName(QStringLiteral("LabelSettingDialog"));
}

// The parameters are taken by value because a coroutine keeps them in its frame; references to a
// caller's temporaries could dangle once it suspends.
QCoro::Task<std::optional<std::pair<int, QString>>> LabelSettingDialog::show(QWidget* context, QString current,
                                                                             QStringList options)
{
    // The options are copied here, not moved, since they are read again after the wait for the
    // range check and the chosen text.
    auto* dialog = new LabelSettingDialog(std::move(current), options);
    const QVariant result = co_await GetDialog::showForResult(context, dialog);
    // The type is tested first because an empty QVariant converts to 0, which would pass for the
    // first option. The range test then guards the indexing below.
    if (result.typeId() != QMetaType::Int || result.toInt() < 0 || result.toInt() >= options.size())
        co_return std::nullopt;
    co_return std::make_pair(result.toInt(), options[result.toInt()]);
}

QWidget* LabelSettingDialog::buildChildWidget()
{
    auto* body = new QWidget;
    body->setFixedWidth(SizeAdapter::w(560));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(labelDialogStrip(this, Messages::text("str_xuanze")));
    // The options scroll where the window is too low for all of them (the fifteen label
    // contents on a 900 pixel screen), so the title and its close mark stay in view.
    auto* list = new QScrollArea;
    list->setObjectName(QStringLiteral("optionList"));
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setWidgetResizable(true);
    auto* rows = new QWidget;
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    // With no spacing or margins the rows add up to exactly count times the row height, which is
    // what the list's height is computed from.
    rowColumn->setSpacing(0);
    const int count = int(_options.size());
    // The callback can run after this method has returned, so it captures copies of the pointer
    // and the count, not references to locals.
    SizeAdapter::bind(list, [list, count] {
        // Taking w(n) as n and a window 900 high, the room is 765 - 72 = 693. Fifteen options need
        // 1080 and scroll within 693, three take their 216, and an empty list still gets the
        // height of one row.
        const int room = int(SizeAdapter::windowSize().height() * 0.85) - SizeAdapter::w(72);
        list->setFixedHeight(std::max(SizeAdapter::w(72), std::min(count * SizeAdapter::w(72), room)));
    });
    for (int i = 0; i < _options.size(); ++i) {
        // The row's index is the int that show checks and maps back to its text, so rows must be
        // built in the order of the options.
        auto* row = new TapArea([this, i] { closeWith(i); });
        row->setObjectName(QStringLiteral("option%1").arg(i));
        row->setFixedHeight(SizeAdapter::w(72));
        auto* line = new QHBoxLayout(row);
        line->addWidget(pricelabel::labelText(_options[i], Theme::textDark, 24));
        line->addStretch(1);
        // The current option is found by its text: equal texts are all marked, and a text that is
        // not in the list leaves every row unmarked.
        const bool on = _options[i] == _current;
        line->addWidget(pricelabel::labelText(on ? QStringLiteral("●") : QStringLiteral("○"),
                                              on ? Theme::primary : Theme::hintGrey, 28));
        rowColumn->addWidget(row);
    }
    // Takes up spare height, so the rows stay together at the top.
    rowColumn->addStretch(1);
    list->setWidget(rows);
    column->addWidget(list);
    return body;
}

LabelSizeEditDialog::LabelSizeEditDialog(qint64 width, qint64 height, QWidget* parent)
    : BaseCenterDialog({}, parent)
    , _width(width)
    , _height(height)
{
    setObjectName(QStringLiteral("LabelSizeEditDialog"));
}

// The sides come back as typed, width first, and may be empty or 0, so the caller has to convert
// and check them.
QCoro::Task<std::optional<std::pair<QString, QString>>> LabelSizeEditDialog::show(QWidget* context, qint64 width,
                                                                                  qint64 height)
{
    auto* dialog = new LabelSizeEditDialog(width, height);
    const QVariant result = co_await GetDialog::showForResult(context, dialog);
    const QStringList sides = result.toStringList();
    // Both tests come before the indexing: a result of another type can convert to an empty or
    // one-entry list.
    if (result.typeId() != QMetaType::QStringList || sides.size() != 2)
        co_return std::nullopt;
    co_return std::make_pair(sides[0], sides[1]);
}

QWidget* LabelSizeEditDialog::buildChildWidget()
{
    auto* body = new QWidget;
    body->setFixedWidth(SizeAdapter::w(560));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, SizeAdapter::w(20));
    column->addWidget(labelDialogStrip(this, Messages::text("str_szbqcc")));
    // One validator serves both fields and belongs to the body, so it is deleted with it. It
    // refuses anything but digits and a fifth digit, but lets a field be emptied.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), body);
    QLineEdit* width = labelDialogField(QString::number(_width), QStringLiteral("widthField"));
    // Kept for onBuildFinish, which puts the focus on the width first.
    _widthField = width;
    QLineEdit* height = labelDialogField(QString::number(_height), QStringLiteral("heightField"));
    for (auto [label, field] :
         {std::pair{Messages::text("str_kaundu"), width}, {Messages::text("str_gaodu"), height}}) {
        field->setValidator(digits);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
        line->addWidget(pricelabel::labelText(label, Theme::textDark, 24));
        line->addWidget(field, 1);
        column->addLayout(line);
    }
    QPushButton* done = labelDialogButton(Messages::text("str_wancheng"), QStringLiteral("doneButton"), true);
    connect(done, &QPushButton::clicked, this, [this, width, height] {
        // The order matters: show reads entry 0 as the width and entry 1 as the height.
        closeWith(QStringList{width->text(), height->text()});
    });
    column->addWidget(done);
    return body;
}

void LabelSizeEditDialog::onBuildFinish()
{
    // The base's step runs first, so that the focus set here comes last.
    BaseCenterDialog::onBuildFinish();
    focusLabelDialogField(_widthField);
}

LabelTextEditDialog::LabelTextEditDialog(QString text, QWidget* parent)
    : BaseCenterDialog({}, parent)
    , _text(std::move(text))
{
    setObjectName(QStringLiteral("LabelTextEditDialog"));
}

QCoro::Task<std::optional<QString>> LabelTextEditDialog::show(QWidget* context, QString text)
{
    auto* dialog = new LabelTextEditDialog(std::move(text));
    const QVariant result = co_await GetDialog::showForResult(context, dialog);
    // The test is on the type and not on emptiness, so a text the cashier cleared comes back as an
    // empty string, while cancelling gives nullopt.
    if (result.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result.toString();
}

QWidget* LabelTextEditDialog::buildChildWidget()
{
    auto* body = new QWidget;
    body->setFixedWidth(SizeAdapter::w(560));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, SizeAdapter::w(20));
    column->addWidget(labelDialogStrip(this, Messages::text("str_bianji")));
    QLineEdit* field = labelDialogField(_text, QStringLiteral("textField"));
    // Remembered so that onBuildFinish can select the old text for replacement.
    _field = field;
    column->addWidget(field);
    auto* buttons = new QHBoxLayout;
    QPushButton* cancel = labelDialogButton(Messages::text("str_cancel"), QStringLiteral("cancelButton"), false);
    QPushButton* done = labelDialogButton(Messages::text("str_wancheng"), QStringLiteral("doneButton"), true);
    // Ends the same way as the close mark in the strip: without a value, so the edited text is
    // dropped.
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(); });
    // An empty text is a valid answer, told apart from cancel by its type.
    connect(done, &QPushButton::clicked, this,
            [this, field] { closeWith(field->text().isNull() ? QString(QLatin1String("")) : field->text()); });
    buttons->addWidget(cancel);
    buttons->addWidget(done);
    column->addLayout(buttons);
    return body;
}

// Works as in the size dialog: the text field gets the focus with its content selected, after the
// base has finished its own step.
void LabelTextEditDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    focusLabelDialogField(_field);
}

#include "moc_LabelDialogs.cpp"
