#pragma once
// Pieces of the order details cards shared by the orders and takeout tabs: white cards,
// "label value" lines, halves, rules, the title bar's buttons and the goods table's header.
#include "widgets/Theme.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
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
// A filled title-bar button; without a width it is as wide as its text.
QPushButton* titleButton(const QString& text, const QString& name, std::optional<int> designWidth, QWidget* parent);
// The member block: the picture (a default one without an address), the name line and a row
// of facts under it; named `name`.
QWidget* memberBlock(const QString& name, const QString& imageUrl, QLabel* nameLine, const QList<QLabel*>& facts,
                     QWidget* parent);
// The goods table's header: a title per key, the name column wider, as the rows below.
QWidget* goodsHeader(const QStringList& keys, const QString& name, QWidget* parent);

} // namespace ordercards
