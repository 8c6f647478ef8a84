/*
 * Draws the bar of order tabs on the left and the two status tabs on the right, and reports taps
 * to its owner. A tap runs onTabChanged() or onTakeMealStatusChanged(), which only call the
 * owner's callback; the highlight moves when setTabs() is called, so the owner has to call it
 * after accepting a change. Order tabs count from 0 and status tabs from 1, both in the callbacks
 * and in setTabs(). Widths come from fitTopBarItem(), which measures each caption.
 */
#include "routes/callnumber/widget/CallNumberTopBarWidget.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "widgets/CustomSimpleCardWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <climits>

namespace {

constexpr QRgb kCallAccent = 0xFF5D6CF0;
constexpr QRgb kTopBarDark = 0xFF2B2F3A;
constexpr QRgb kTopBarLight = 0xFFD8DCE6;

// The position in this table is the tab's index, handed to the owner on a tap. Moving an entry
// changes which index its caption reports.
const char* const kOrderTabKeys[CallNumberTopBarWidget::kOrderTabCount]
    = {"str_call_number_order_type_all",         "str_call_number_order_type_take_out",
       "str_call_number_order_type_self_pickup", "str_call_number_order_type_dinner_in",
       "str_call_number_order_type_scan_code",   "str_call_number_order_type_take_order",
       "str_call_number_order_type_table_order"};

void styleItem(TapArea* item, QRgb fill, QRgb text)
{
    // fromRgba keeps the alpha byte. The plain QColor constructor ignores it and would turn the
    // transparent fill 0x00000000 into solid black.
    item->setFill(QColor::fromRgba(fill));
    if (auto* label = item->findChild<QLabel*>())
        label->setStyleSheet(Theme::textSheet(text));
}

} // namespace

const char* CallNumberTopBarWidget::orderTabKey(int index)
{
    // An index outside the table gives an empty key instead of reading past its end.
    return index >= 0 && index < kOrderTabCount ? kOrderTabKeys[index] : "";
}

CallNumberTopBarWidget::CallNumberTopBarWidget(int orderTab, int statusTab, std::function<void(int)> onOrderTab,
                                               std::function<void(int)> onStatusTab, QWidget* parent)
    : QWidget(parent)
    , _onOrderTab(std::move(onOrderTab))
    , _onStatusTab(std::move(onStatusTab))
{
    setObjectName(QStringLiteral("callNumberTopBar"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* ground = new QWidget;
    auto* card = new CustomSimpleCardWidget(ground, this);
    card->setRadius(10);
    card->setColor(QColor(kTopBarDark));
    SizeAdapter::bindFixedHeight(card, 69);
    outer->addWidget(card);
    auto* row = new QHBoxLayout(ground);
    row->setContentsMargins(SizeAdapter::w(6), 0, SizeAdapter::w(6), 0);
    row->setSpacing(0);
    for (int i = 0; i < kOrderTabCount; ++i) {
        TapArea* item = buildTopBarItemWidget([this, i] { onTabChanged(i); }, i,
                                              Messages::text(QString::fromLatin1(kOrderTabKeys[i])), ground);
        item->setObjectName(QStringLiteral("callOrderTab_%1").arg(i));
        _orderItems.push_back(item);
        row->addWidget(item);
    }
    row->addStretch(1);
    const char* const statusKeys[] = {"str_call_number_take_meal_status_wait", "str_call_number_take_meal_status_have"};
    // Status starts at 1, hence the shift by one into the key array.
    for (int status = 1; status <= 2; ++status) {
        TapArea* item = buildTopBarItemWidget([this, status] { onTakeMealStatusChanged(status); }, status,
                                              Messages::text(QString::fromLatin1(statusKeys[status - 1])), ground);
        item->setObjectName(QStringLiteral("callStatusTab_%1").arg(status));
        _statusItems.push_back(item);
        row->addWidget(item);
    }
    // Runs last because it styles the items collected by both loops above.
    setTabs(orderTab, statusTab);
}

TapArea* CallNumberTopBarWidget::buildTopBarItemWidget(std::function<void()> onTap, int index, const QString& label,
                                                       QWidget* parent)
{
    auto* item = new TapArea(std::move(onTap), parent);
    item->setProperty("tabIndex", index);
    auto* layout = new QHBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(label, item);
    text->setAlignment(Qt::AlignCenter);
    // Lets a tap on the caption reach the tab itself.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(text);
    // Measured inside the binding, because the pixel widths change with the window's scale.
    SizeAdapter::bind(item, [item] { fitTopBarItem(item, kTabTextSize); });
    styleTopBarItem(item, false);
    return item;
}

void CallNumberTopBarWidget::fitTopBarItem(TapArea* item, int textSize)
{
    auto* text = item->findChild<QLabel*>();
    if (!text)
        return;
    // The design's tab is 134 wide for a label of 26; a smaller label keeps that proportion.
    const int least = SizeAdapter::w(134.0 * textSize / kTabTextSize);
    // At full text size and a scale of 1, the least width is 134 and the padding 24.
    const int pad = SizeAdapter::w(24.0 * textSize / kTabTextSize);
    QFont font = text->font();
    // Qt accepts only pixel sizes above 0, which a very small window could otherwise miss.
    font.setPixelSize(std::max(1, SizeAdapter::w(textSize)));
    const QString caption = text->text();
    int need = QFontMetrics(font).horizontalAdvance(caption);
    // Only a caption with a space can wrap, and only when it is clearly too wide. With the numbers
    // above the limit is 134 + 16 = 150: a caption of 140 stays on one line and widens its tab to
    // 164.
    const bool wrap = caption.contains(QLatin1Char(' ')) && need > least + SizeAdapter::w(16);
    if (wrap) {
        font.setPixelSize(std::max(1, SizeAdapter::w(textSize - 4)));
        const QFontMetrics fm(font);
        need = INT_MAX;
        // Tries each space as the line break and keeps the one whose wider half is narrowest. If
        // one break gives halves of 40 and 100 and another 80 and 60, the need is 80. The wrap
        // test guarantees at least one space, so INT_MAX never remains.
        for (qsizetype at = caption.indexOf(QLatin1Char(' ')); at >= 0; at = caption.indexOf(QLatin1Char(' '), at + 1))
            need = std::min(
                need, std::max(fm.horizontalAdvance(caption.left(at)), fm.horizontalAdvance(caption.mid(at + 1))));
    }
    text->setWordWrap(wrap);
    text->setFont(font);
    // The height is fixed, so a wrapped caption has to fit its two lines by the smaller font
    // chosen above.
    item->setFixedSize(std::max(least, need + pad), SizeAdapter::w(60));
}

void CallNumberTopBarWidget::styleTopBarItem(TapArea* item, bool selected)
{
    styleItem(item, selected ? 0xFFFFFFFF : 0x00000000, selected ? Theme::textDark : kTopBarLight);
    item->setProperty("selected", selected);
}

void CallNumberTopBarWidget::styleStatusItem(TapArea* item, bool selected)
{
    // A status tab shows its selection by the fill alone; the text colour is the same in both
    // states.
    styleItem(item, selected ? kCallAccent : 0x00000000, kTopBarLight);
    item->setProperty("selected", selected);
}

void CallNumberTopBarWidget::setTabs(int orderTab, int statusTab)
{
    for (int i = 0; i < int(_orderItems.size()); ++i)
        styleTopBarItem(_orderItems[size_t(i)], i == orderTab);
    // Item 0 stands for status 1. A value that matches no tab leaves the whole row unselected.
    for (int i = 0; i < int(_statusItems.size()); ++i)
        styleStatusItem(_statusItems[size_t(i)], i + 1 == statusTab);
}

void CallNumberTopBarWidget::onTabChanged(int index)
{
    if (_onOrderTab)
        _onOrderTab(index);
}

void CallNumberTopBarWidget::onTakeMealStatusChanged(int status)
{
    if (_onStatusTab)
        _onStatusTab(status);
}

#include "moc_CallNumberTopBarWidget.cpp"
