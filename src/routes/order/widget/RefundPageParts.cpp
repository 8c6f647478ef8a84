/*
 * Builds the fixed parts of a refund page and joins them. pageContent() stacks the title over the
 * card from listCard(), puts the header above the scroll area and the bottom bar below it, and
 * returns the list and its layout through reference parameters for the page to fill. The header
 * and the goods rows both use rowLayout() and tick(), which gives them the same margins, spacing
 * and tick size. The callbacks passed in carry the taps back to the page.
 */
#include "routes/order/widget/RefundPageParts.h"

#include "languagepack/Messages.h"
#include "routes/order/widget/OrderRowParts.h"
#include "widgets/ButtonSheet.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/CommonClickWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace refundpage {

QWidget* titleBar(const QString& prefix, std::function<void()> onBack, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    SizeAdapter::bindFixedHeight(bar, 80);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    auto* back = new QPushButton(QStringLiteral("\u2039 ") + Messages::text("str_back"), bar);
    back->setObjectName(prefix + QStringLiteral("Back"));
    SizeAdapter::bindFixedWidth(back, 160);
    back->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; "
                                       "font-size: %2px; text-align: left; }")
                            .arg(Theme::css(Theme::textDark))
                            .arg(SizeAdapter::w(22)));
    // With the bar as context object, the connection ends when the bar is destroyed, so onBack is
    // not called through it afterwards.
    QObject::connect(back, &QPushButton::clicked, bar, std::move(onBack));
    row->addWidget(back);
    row->addStretch(1);
    row->addWidget(label(Messages::text("str_tuihuo"), prefix + QStringLiteral("Title"), Theme::textDark, 26, bar));
    row->addStretch(1);
    // Balances the back control's width of 160, so the equal stretches put the title in the middle
    // of the bar. Without it the title would sit about 80 units too far right. Change both widths
    // together.
    row->addSpacing(SizeAdapter::w(160));
    return bar;
}

ListCard listCard(const QString& prefix, QWidget* parent)
{
    ListCard c;
    c.card = new QWidget(parent);
    const QString cardName = prefix + QStringLiteral("Card");
    c.card->setObjectName(cardName);
    c.card->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget; a bare rule would pass the white background and rounded
    // corners on to the widgets inside the card. The object name set above has to match it.
    c.card->setStyleSheet(
        QStringLiteral("QWidget#%1 { background: white; border-radius: %2px; }").arg(cardName).arg(SizeAdapter::w(12)));
    c.column = new QVBoxLayout(c.card);
    c.column->setContentsMargins(0, 0, 0, SizeAdapter::w(12));
    c.column->setSpacing(0);
    auto* scroll = new QScrollArea(c.card);
    scroll->setObjectName(prefix + QStringLiteral("Scroll"));
    // The list follows the width of the viewport, so its columns shrink and grow with the card and
    // no sideways scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.list = new QWidget;
    // The rows sit on the card's white, not on the page's grey.
    QPalette white = c.list->palette();
    white.setColor(QPalette::Window, Qt::white);
    c.list->setPalette(white);
    c.list->setAutoFillBackground(true);
    c.rows = new QVBoxLayout(c.list);
    c.rows->setContentsMargins(0, 0, 0, 0);
    c.rows->setSpacing(0);
    // The list already has its layout at this point, as Qt requires for a widget put in a scroll
    // area. The scroll area becomes its owner, which is why it was created without a parent.
    scroll->setWidget(c.list);
    // The stretch gives spare height to the rows, leaving the header and the bottom bar at their
    // own heights.
    c.column->addWidget(scroll, 1);
    // This layout has no owner yet. The caller must add it to a layout of its own, as
    // pageContent() does, or the card is never positioned and the layout leaks.
    auto* margins = new QVBoxLayout;
    margins->setContentsMargins(SizeAdapter::w(16), 0, SizeAdapter::w(16), SizeAdapter::w(16));
    margins->addWidget(c.card);
    c.margins = margins;
    return c;
}

QWidget* pageContent(const QString& prefix, const PartBuilder& title, const PartBuilder& head,
                     const PartBuilder& bottom, QWidget*& list, QVBoxLayout*& rows)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title(content));
    const ListCard card = listCard(prefix, content);
    // The scroll area is already in the column, so the header is inserted at index 0 to land above
    // it. The bottom bar is simply appended, giving header, rows, bottom bar.
    card.column->insertWidget(0, head(card.card));
    card.column->addWidget(bottom(card.card));
    list = card.list;
    rows = card.rows;
    column->addLayout(card.margins, 1);
    return content;
}

QHBoxLayout* rowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(SizeAdapter::w(12), 0, SizeAdapter::w(24), 0);
    layout->setSpacing(SizeAdapter::w(8));
    return layout;
}

QWidget* tick(CircleHookSelctorWidget* mark, std::function<void()> onTap, const QString& name, QWidget* parent)
{
    CommonClickOptions options;
    options.width = 50;
    options.height = 50;
    // Half of the 50 by 50 size, which makes the shape a full circle. Change the three values
    // together.
    options.radius = 25;
    options.onTap = std::move(onTap);
    auto* click = new CommonClickWidget(mark, options, parent);
    click->setObjectName(name);
    return click;
}

QWidget* header(const QString& prefix, CircleHookSelctorWidget* mark, std::function<void()> onSelectAll, bool showTax,
                QWidget* parent)
{
    auto* header = new QWidget(parent);
    const QString name = prefix + QStringLiteral("Header");
    header->setObjectName(name);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#%1 { background: #F5F6F8; }").arg(name));
    header->setMinimumHeight(SizeAdapter::w(56));
    QHBoxLayout* row = rowLayout(header);
    row->addWidget(tick(mark, std::move(onSelectAll), prefix + QStringLiteral("SelectAll"), header));
    const char* const before[]
        = {"str_order_info_goods_list_name", "str_order_info_goods_list_specification", "str_order_info_original_price",
           "str_order_info_discount_amount", "str_order_info_sell_price"};
    // This compares pointers, not text: key is copied from the array, so only the first entry
    // equals before[0]. The name gets 20 and the others 10; with the amount and the tax the
    // factors add up to 80, so the name takes about a quarter of the stretchable width.
    for (const char* key : before)
        row->addWidget(orderrows::cell(Messages::text(key), header), key == before[0] ? 20 : 10);
    QLabel* quantity = orderrows::cell(Messages::text("str_shuliang"), header);
    // The goods row has its stepper in this place, also without a stretch factor. The two need the
    // same width, or the columns no longer line up.
    SizeAdapter::bindFixedWidth(quantity, 200);
    row->addWidget(quantity);
    row->addWidget(orderrows::cell(Messages::text("str_order_info_amount"), header), 10);
    // Must agree with whether the goods rows fill in their tax cell; a column on one side only
    // would shift the others.
    if (showTax)
        row->addWidget(orderrows::cell(Messages::text("str_shuifei"), header), 10);
    return header;
}

QLabel* label(const QString& value, const QString& name, QRgb colour, int px, QWidget* parent)
{
    auto* text = new QLabel(value, parent);
    text->setObjectName(name);
    text->setStyleSheet(Theme::textSheet(colour, SizeAdapter::w(px)));
    return text;
}

// The click is left unconnected here; RefundPageFrame::addConfirm() ties it to the page's
// confirm().
QPushButton* confirmButton(const QString& prefix, QWidget* parent)
{
    auto* confirm = new QPushButton(Messages::text("str_querentuihuo"), parent);
    confirm->setObjectName(prefix + QStringLiteral("Confirm"));
    SizeAdapter::bindFixedHeight(confirm, 64);
    // The design's width at least; a longer text ("Sahkan pulangan") widens the button and keeps
    // room at both ends.
    SizeAdapter::bind(confirm, [confirm] {
        confirm->setMinimumWidth(SizeAdapter::w(200));
        // The padding is added as a second QPushButton rule. Style sheet rules for the same
        // selector are merged, so the fill from the first one stays in force.
        confirm->setStyleSheet(Theme::filledButtonSheet(Theme::alertRed, SizeAdapter::w(8), SizeAdapter::w(22))
                               + QStringLiteral(" QPushButton { padding: 0 %1px; }").arg(SizeAdapter::w(24)));
    });
    return confirm;
}

} // namespace refundpage
