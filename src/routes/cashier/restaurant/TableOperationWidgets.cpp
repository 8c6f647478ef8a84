/*
 * Makes the buttons and the one-line summaries of a table operation. The summaries are put
 * together from coloured HTML pieces by span and shown through richLabel, while button leaves its
 * look to styleButton. joinSummary and moveSummary return widgets without a parent, so the caller
 * has to place or delete them.
 */
#include "routes/cashier/restaurant/TableOperationWidgets.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tableopswidgets {

namespace {

constexpr QRgb kOrange = 0xFFFF6645;
constexpr QRgb kLightGrey = 0xFFEFEFEF;

// Table names are free text, so they are escaped: "A&B" becomes "A&amp;B" and a "<" cannot open a
// tag. All three values go into a single arg call, so a "%1" within a name is not replaced in
// turn.
QString span(const QString& text, QRgb colour, bool medium)
{
    return QStringLiteral("<span style=\"color:%1;%2\">%3</span>")
        .arg(QColor(colour).name(), medium ? QStringLiteral("font-weight:500;") : QString(), text.toHtmlEscaped());
}

QLabel* richLabel(const QString& html, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(html);
    SizeAdapter::bind(label, [label] {
        // The size is held at 1 or more, because a small scale could otherwise round it down to
        // 0px.
        label->setStyleSheet(QStringLiteral("font-size: %1px; background: transparent;")
                                 .arg(std::max(1, int(SizeAdapter::textSize(22)))));
    });
    return label;
}

} // namespace

// An outlined button looks the same whatever enabled says; a filled one is primary or grey. Only
// the look and the "active" property change here, and the button itself is not disabled, so a grey
// one can still deliver clicks.
void styleButton(QPushButton* button, bool filled, bool enabled)
{
    QString colours;
    if (!filled)
        colours = QStringLiteral("color: white; background: transparent; border: 1px solid white;");
    else if (enabled)
        colours = QStringLiteral("color: white; background: %1; border: none;").arg(Theme::css(Theme::primary));
    else
        colours = QStringLiteral("color: #333333; background: %1; border: none;").arg(QColor(kLightGrey).name());
    button->setProperty("active", enabled);
    button->setStyleSheet(QStringLiteral("QPushButton { %1 border-radius: %2px; font-size: %3px; }")
                              .arg(colours)
                              .arg(SizeAdapter::w(8))
                              .arg(std::max(1, int(SizeAdapter::textSize(24)))));
}

QPushButton* button(const QString& text, bool filled, const QString& objectName, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setCursor(Qt::PointingHandCursor);
    SizeAdapter::bindFixedSize(b, 163, 64);
    // "active" carries the last state into each restyling. Before it is first set it reads as
    // false, so a filled button starts grey, while an outlined one passes as enabled.
    SizeAdapter::bind(b, [b, filled] { styleButton(b, filled, b->property("active").toBool() || !filled); });
    return b;
}

// The names, not the count, decide the ending: names A1 and A2 with count 2 give the bracketed
// list in orange, and an empty list gives the fixed white text instead.
QWidget* joinSummary(int count, const QStringList& names)
{
    // "Selected 2 Table (...)": the words, the count and the tables each spaced as the
    // language writes them.
    const QString selected = Messages::text(QStringLiteral("str_dinner_table_relation_desk_op_info_01"));
    const QString number = QString::number(count);
    const QString table = Messages::text(QStringLiteral("str_dinner_table_relation_desk_op_info_02"));
    const bool none = names.isEmpty();
    const QString tail = none ? Messages::text(QStringLiteral("str_dinner_table_relation_desk_op_info_03"))
                              : punctuation::bracketed(names.join(punctuation::listSeparator()));
    // Each gap is worked out from the two texts it separates, so it must be given the plain
    // strings and not the HTML.
    QString html = span(selected, 0xFFFFFFFF, false) + punctuation::gap(selected, number) + span(number, kOrange, true)
        + punctuation::gap(number, table) + span(table, 0xFFFFFFFF, false) + punctuation::gap(table, tail)
        + span(tail, none ? 0xFFFFFFFF : kOrange, !none);
    QLabel* label = richLabel(html, nullptr);
    label->setObjectName(QStringLiteral("operationSummaryText"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // At most two lines.
    SizeAdapter::bind(label, [label] { label->setMaximumHeight(SizeAdapter::w(64)); });
    return label;
}

// Shows the move as "(A1 → B2)" with grey brackets and orange names. The names are separate labels
// because the arrow between them is an icon widget.
QWidget* moveSummary(const QString& out, const QString& in)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The leading stretch takes the spare width and pushes the whole group to the right edge.
    row->addStretch(1);
    row->addWidget(richLabel(span(QStringLiteral("("), 0xFF999999, false), box));
    QLabel* outLabel = richLabel(span(out, kOrange, true), box);
    outLabel->setObjectName(QStringLiteral("operationOut"));
    row->addWidget(outLabel);
    row->addSpacing(SizeAdapter::w(20));
    auto* arrow = new AssetIconWidget(QStringLiteral("images/icon_table_op_arrow.png"), 24, std::nullopt, {}, box);
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    row->addSpacing(SizeAdapter::w(20));
    QLabel* inLabel = richLabel(span(in, kOrange, true), box);
    inLabel->setObjectName(QStringLiteral("operationIn"));
    row->addWidget(inLabel);
    row->addWidget(richLabel(span(QStringLiteral(")"), 0xFF999999, false), box));
    return box;
}

} // namespace tableopswidgets
