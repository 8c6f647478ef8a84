#pragma once
// Pieces of the table operations page's area bar: its two buttons and the summary of the
// choice (the areas, arrows and state tabs are the table map's).
#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

namespace tableopswidgets {

// Cancel (outlined) or OK (filled: primary when enabled, light grey otherwise), 163 x 64.
QPushButton* button(const QString& text, bool filled, const QString& objectName, QWidget* parent);
void styleButton(QPushButton* button, bool filled, bool enabled);
// "Selected n table (names)" of the join; the label's text holds the names joined by the language's list separator
// ("、" in Chinese).
QWidget* joinSummary(int count, const QStringList& names);
// "(out -> in)" of a change or merge.
QWidget* moveSummary(const QString& out, const QString& in);

} // namespace tableopswidgets
