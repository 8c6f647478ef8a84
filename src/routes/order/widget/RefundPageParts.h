#pragma once
// The frame shared by the refund-by-goods pages (orders tab and online orders): the title bar
// with its back control, the white card holding the column header, the scrolling rows and the
// bottom bar, and the confirm button. Object names start with the page's prefix
// ("<prefix>Back", "<prefix>Card", "<prefix>Header", "<prefix>SelectAll", "<prefix>Scroll",
// "<prefix>Confirm").
#include <QColor>
#include <QString>

#include <functional>

class CircleHookSelctorWidget;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace refundpage {

// 80 high: the back control at the left, "Returns" centred.
QWidget* titleBar(const QString& prefix, std::function<void()> onBack, QWidget* parent);

// The card in the page's margins: `column` holds (in order) what goes above the rows, the
// scrolling rows and what goes below them; rows go into `rows` of `list`.
struct ListCard {
    QLayout* margins = nullptr;
    QWidget* card = nullptr;
    QVBoxLayout* column = nullptr;
    QWidget* list = nullptr;
    QVBoxLayout* rows = nullptr;
};
ListCard listCard(const QString& prefix, QWidget* parent);

// The whole page: the title over the list card, each part built by its page with the
// widget it goes in as parent. Returns the content; the rows' list and layout come back in
// list and rows.
using PartBuilder = std::function<QWidget*(QWidget* parent)>;
QWidget* pageContent(const QString& prefix, const PartBuilder& title, const PartBuilder& head,
                     const PartBuilder& bottom, QWidget*& list, QVBoxLayout*& rows);

// A row of the goods or the header: name, tick (mark tapped: onTap), held to the rows' left
// margins and spacing.
QHBoxLayout* rowLayout(QWidget* row);
QWidget* tick(CircleHookSelctorWidget* mark, std::function<void()> onTap, const QString& name, QWidget* parent);

// The column header: the tick-all mark (tapped: onSelectAll), name, specification, original
// price, promotion amount, selling price, quantity, amount, and the tax when shown.
QWidget* header(const QString& prefix, CircleHookSelctorWidget* mark, std::function<void()> onSelectAll, bool showTax,
                QWidget* parent);

// A text of the bottom bar, px design units high.
QLabel* label(const QString& value, const QString& name, QRgb colour, int px, QWidget* parent);

// "Confirm return" in the alert colour.
QPushButton* confirmButton(const QString& prefix, QWidget* parent);

} // namespace refundpage
