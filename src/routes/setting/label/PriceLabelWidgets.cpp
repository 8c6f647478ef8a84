/*
 * Builds the parts of the label page as new widgets from the values and callbacks passed in, and
 * keeps nothing between calls. A tap runs a callback of the page, which changes its own state and
 * has the parts built again, so no function here updates an existing widget. The widgets come back
 * without a parent, and the caller has to put them into a layout that takes them over. The text
 * and card helpers are shared by the other builders.
 */
#include "routes/setting/label/PriceLabelWidgets.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/TapArea.h"
#include "widgets/AssetImage.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pricelabel {

namespace {

constexpr QRgb kLabelCardBorder = 0xFFE0E0E0;

// Scales a saved picture to fit inside the box without distorting it: in a box of 180 by 180, a
// picture of 400 by 200 becomes 180 by 90.
QPixmap previewOf(const PriceLabelModel& model, QSize size)
{
    // A template shows the picture taken when it was saved, the shipped default too once edited.
    if (model.labelImageUrl && !model.labelImageUrl->isEmpty()) {
        // A missing or unreadable preview falls back to the built-in picture.
        QPixmap file(*model.labelImageUrl);
        if (!file.isNull())
            return file.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return AssetImage::pixmap(QString::fromLatin1(kDefaultLabelPicture), QSizeF(size));
}

// Only the picture chooses the template and only the edit text opens the editor; the name and
// sizes between them react to nothing. The model is read while building and not kept, so the
// pointer in the card need not outlive this call.
QWidget* templateItem(const TemplateCard& card, int index)
{
    const PriceLabelModel& m = *card.model;
    auto* item = new QWidget;
    item->setObjectName(QStringLiteral("labelTemplate%1").arg(index));
    auto* row = new QHBoxLayout(item);
    auto* picture = new TapArea(card.onChoose);
    picture->setObjectName(QStringLiteral("labelPicture"));
    picture->setFixedSize(SizeAdapter::w(200), SizeAdapter::w(200));
    // The selector names the object so that the border stays on the frame and does not spread to
    // the preview and the check inside it.
    picture->setStyleSheet(QStringLiteral("#labelPicture{border:2px solid %1;border-radius:8px;background:white;}")
                               .arg(Theme::css(m.isSelected ? Theme::primary : kLabelCardBorder)));
    auto* stack = new QGridLayout(picture);
    // In design pixels the frame of 200 less 8 on either side leaves 184, enough for the preview
    // of 180.
    stack->setContentsMargins(SizeAdapter::w(8), SizeAdapter::w(8), SizeAdapter::w(8), SizeAdapter::w(8));
    auto* image = new QLabel;
    image->setObjectName(QStringLiteral("labelPreview"));
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(previewOf(m, QSize(SizeAdapter::w(180), SizeAdapter::w(180))));
    stack->addWidget(image, 0, 0);
    auto* check = new CircleHookSelctorWidget(m.isSelected);
    check->setObjectName(QStringLiteral("labelCheck"));
    // Shares the grid cell with the preview, and being added later it lies on top, in the upper
    // right corner.
    stack->addWidget(check, 0, 0, Qt::AlignTop | Qt::AlignRight);
    row->addWidget(picture);
    auto* texts = new QVBoxLayout;
    // The texts wrap: two cards side by side fit a narrow pane.
    const auto wrapped = [&texts](QWidget* text) {
        // The cast relies on labelText() creating a QLabel although it returns a QWidget pointer.
        // Pass nothing else to this helper.
        static_cast<QLabel*>(text)->setWordWrap(true);
        texts->addWidget(text);
        return text;
    };
    wrapped(labelText(m.name, Theme::textDark, 24))->setObjectName(QStringLiteral("labelName"));
    // A template without a width or height shows 0 for it.
    wrapped(labelText(
        Messages::text("str_chicun2",
                       {QString::number(m.labelWidth.value_or(0)), QString::number(m.labelHeight.value_or(0))}),
        Theme::secondaryText));
    wrapped(labelText(Messages::text("str_label_template_interval_distance") + punctuation::colon()
                          + QString::number(m.labelInterval.value_or(0)) + QStringLiteral("mm"),
                      Theme::secondaryText));
    texts->addStretch();
    row->addLayout(texts, 1);
    auto* edit = new TapArea(card.onEdit);
    edit->setObjectName(QStringLiteral("labelEdit"));
    auto* editLine = new QHBoxLayout(edit);
    editLine->addWidget(labelText(Messages::text("str_bianji"), m.isSelected ? Theme::primary : Theme::textDark));
    // Aligned to the top, so the tap area stays as high as its text and does not stretch along the
    // whole card.
    row->addWidget(edit, 0, Qt::AlignTop);
    return item;
}

} // namespace

QWidget* labelText(const QString& text, unsigned colour, int designPx)
{
    auto* l = new QLabel(text);
    l->setStyleSheet(Theme::textSheet(colour, SizeAdapter::w(designPx)));
    // Lets clicks fall through to the widget beneath. Without it, a text inside a TapArea would be
    // the one to get the mouse events.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// Puts the content on a white card with round corners, and the card becomes its parent. The object
// name also serves as the style sheet's selector, which keeps the look off the content, so it has
// to be a valid identifier there.
QWidget* cardWrapper(QWidget* content, const QString& objectName)
{
    auto* card = new QWidget;
    card->setObjectName(objectName);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#%1{background:white;border-radius:%2px;}").arg(objectName).arg(SizeAdapter::w(12)));
    auto* box = new QVBoxLayout(card);
    box->setContentsMargins(SizeAdapter::w(20), SizeAdapter::w(16), SizeAdapter::w(20), SizeAdapter::w(16));
    box->addWidget(content);
    return card;
}

// The stretches on both sides centre the title in the room left beside the new-label action, not
// across the full bar.
QWidget* header(std::function<void()> onNew)
{
    auto* bar = new QWidget;
    auto* line = new QHBoxLayout(bar);
    line->addStretch(1);
    line->addWidget(labelText(Messages::text("str_jqdyj"), Theme::textDark, 28));
    line->addStretch(1);
    auto* add = new TapArea(std::move(onNew));
    add->setObjectName(QStringLiteral("newLabel"));
    auto* addLine = new QHBoxLayout(add);
    addLine->addWidget(labelText(Messages::text("str_xinjianbiaoqian"), Theme::primary, 24));
    line->addWidget(add);
    return bar;
}

QWidget* templateGrid(const std::vector<TemplateCard>& cards)
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    // Two cards a row, sharing the width alike.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // Fills the grid row by row: the fifth card has index 4 and lands in row 2, column 0, counted
    // from 0. The index also goes into the object name, so it follows the card's position and not
    // the template's id.
    for (size_t i = 0; i < cards.size(); ++i)
        layout->addWidget(templateItem(cards[i], int(i)), int(i / 2), int(i % 2));
    return cardWrapper(grid, QStringLiteral("labelTemplates"));
}

// Checks the row whose number equals scope. With the page's none, which is -1, no row is checked.
QWidget* goodsCard(const std::vector<ScopeRow>& rows, int scope, std::function<void(int)> onScope)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(labelText(Messages::text("str_xzdysp"), Theme::textDark, 24));
    for (const ScopeRow& r : rows) {
        // Copied out of the row because the handler lives on with the widget, while the rows
        // belong to the caller and are gone after the build. Each handler keeps its own copy of
        // onScope for the same reason.
        const int s = r.scope;
        auto* row = new TapArea([onScope, s] { onScope(s); });
        row->setObjectName(QStringLiteral("scopeRow%1").arg(s));
        row->setFixedHeight(SizeAdapter::w(70));
        auto* line = new QHBoxLayout(row);
        auto* check = new CircleHookSelctorWidget(scope == s);
        check->setObjectName(QStringLiteral("scopeCheck"));
        line->addWidget(check);
        line->addWidget(labelText(r.name, Theme::textDark));
        line->addStretch(1);
        auto* summary = labelText(r.summary, r.withArrow ? Theme::primary : Theme::secondaryText);
        summary->setObjectName(QStringLiteral("scopeSummary"));
        line->addWidget(summary);
        if (r.withArrow)
            line->addWidget(labelText(QStringLiteral("›"), Theme::secondaryText, 28));
        column->addWidget(row);
    }
    return cardWrapper(content, QStringLiteral("labelGoodsCard"));
}

// The count is only displayed here. The handlers report a tap, and the page decides whether the
// number changes.
QWidget* bottomRow(int count, std::function<void()> onAdd, std::function<void()> onReduce,
                   std::function<void()> onPrint)
{
    auto* bar = new QWidget;
    auto* line = new QHBoxLayout(bar);
    // The count's card lines up with the cards above it.
    line->setContentsMargins(0, 0, 0, 0);
    auto* countRow = new QWidget;
    auto* countLine = new QHBoxLayout(countRow);
    countLine->addWidget(labelText(Messages::text("str_label_setting_print_count"), Theme::textDark));
    countLine->addStretch(1);
    // The stepper's number keeps a box that holds a count of several digits.
    auto* stepper
        = new NumberSettingWidget(std::move(onAdd), count > 1, QString::number(count), std::move(onReduce), {}, 200);
    stepper->setObjectName(QStringLiteral("printCount"));
    countLine->addWidget(stepper);
    line->addWidget(cardWrapper(countRow, QStringLiteral("printCountCard")), 1);
    auto* print = new QPushButton(Messages::text("str_dayin"));
    print->setObjectName(QStringLiteral("printButton"));
    print->setMinimumHeight(SizeAdapter::w(80));
    print->setMinimumWidth(SizeAdapter::w(240));
    print->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:8px;font-size:%2px;}")
            .arg(Theme::css(Theme::primary))
            .arg(SizeAdapter::w(26)));
    // With the button as context the connection ends together with it. The lambda drops the
    // checked state that clicked carries, as onPrint takes no argument.
    QObject::connect(print, &QPushButton::clicked, print, [onPrint] { onPrint(); });
    line->addWidget(print);
    return bar;
}

} // namespace pricelabel
