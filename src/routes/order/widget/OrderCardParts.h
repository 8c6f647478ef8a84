#pragma once
// Pieces of the order details cards shared by the orders and takeout tabs: white cards,
// "label value" lines, halves, rules, the title bar and its buttons, the base card's frame,
// the member block and the goods table's header.
#include "widgets/Theme.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace ordercards {

// The label of the key (with a full-width colon when asked) and the value; named after the key.
QLabel* line(const char* textKey, bool colon, const QString& value, QWidget* parent, QRgb colour = Theme::textDark);
// An empty line of the same height.
QLabel* blank(QWidget* parent);
// A white card with rounded corners.
QWidget* card(QWidget* parent, const QString& name);
// A thin horizontal rule.
QWidget* hline(QWidget* parent);
// Two widgets sharing a row half and half.
QHBoxLayout* halves(QWidget* left, QWidget* right);
// A card (or a box without margins) and the column or row inside it.
struct CardColumn {
    QWidget* card = nullptr;
    QVBoxLayout* column = nullptr;
};
struct CardRow {
    QWidget* card = nullptr;
    QHBoxLayout* row = nullptr;
};
// A card with a column of lines inside the cards' margins, 10 apart.
CardColumn columnCard(QWidget* parent, const QString& name);
// A card with a row inside the cards' margins; its gaps when given.
CardRow rowCard(QWidget* parent, const QString& name, std::optional<int> designSpacing = std::nullopt);
// The card of the member and the goods: a column without side margins, 8 apart.
CardColumn goodsCard(QWidget* parent, const QString& name);
// A box with a column of lines 10 apart (the amounts beside the facts); named `name`.
CardColumn linesBox(QWidget* parent, const QString& name);
// The bottom line's box: a row of lines 16 apart.
CardRow bottomBox(QWidget* parent);

// The base card: the facts (info) at the left of the top row, then what closeInfoCard adds.
struct InfoCard {
    QWidget* card = nullptr;
    QVBoxLayout* column = nullptr;
    QHBoxLayout* top = nullptr;
    QVBoxLayout* info = nullptr;
};
InfoCard infoCard(QWidget* parent, const QString& name);
// A rule, then the amounts at the right of the facts, sharing the row by stretch.
void addAmounts(const InfoCard& card, QWidget* amounts, int stretch);
// Under the top row: the tax line when there is one, a rule and the bottom line.
void closeInfoCard(const InfoCard& card, QWidget* taxLine, QWidget* bottom);

struct TitleBar {
    QWidget* bar = nullptr;
    QHBoxLayout* row = nullptr;
    QLabel* title = nullptr;
};
// The details' title bar, 80 high, and its title ("Order details") named `titleName`; the
// caller places the title and the buttons in the row.
TitleBar titleBar(QWidget* parent, const QString& titleName);
// A filled title-bar button as wide as its text, and at least the design width when given.
QPushButton* titleButton(const QString& text, const QString& name, std::optional<int> designWidth, QWidget* parent);
// The member block: the picture (a default one without an address), the name line and a row
// of facts under it; named `name`.
QWidget* memberBlock(const QString& name, const QString& imageUrl, QLabel* nameLine, const QList<QLabel*>& facts,
                     QWidget* parent);
// "Male" for "1", "Female" for femaleCode, else nothing.
QString genderText(const std::optional<QString>& sex, const QString& femaleCode);
// The goods header's keys: name, specification, number, then the refund's three keys or the
// sale's prices, the tax when shown, and the discount columns of a sale.
QStringList goodsHeaderKeys(bool refund, const QStringList& refundKeys, bool tax);
// The goods table's header: a title per key, the name column wider, as the rows below.
QWidget* goodsHeader(const QStringList& keys, const QString& name, QWidget* parent);

} // namespace ordercards
