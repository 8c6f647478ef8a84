#pragma once
// The rows and cards the settings pages are made of: 80 design units high, a text at the
// left and at the right a value with an arrow, a switch or a text field. Every row takes
// an object name so tests and the README walk can find it.
#include "widgets/LayoutClearing.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLayout;
class QLineEdit;
class QScrollArea;

namespace settingrows {

// Registers the settings pictures (icons of the menu, tiles and printer rows) once.
void registerImages();

// A tappable row: label, then value (grey when it is a hint) and an arrow.
QWidget* arrowRow(const QString& objectName, const QString& label, const QString& value, bool valueIsHint,
                  std::function<void()> onTap);
// A row with a switch; flipping it calls onChanged with the new value (the switch moves only
// when the page is rebuilt with the stored value).
QWidget* switchRow(const QString& objectName, const QString& label, bool value, std::function<void(bool)> onChanged);
// A row with a one-line right-aligned text field; every change calls onChanged.
QWidget* textFieldRow(const QString& objectName, const QString& label, const QString& text, const QString& hint,
                      std::function<void(const QString&)> onChanged);
// A white card with rounded corners holding the rows, a divider between two rows.
QWidget* card(const QList<QWidget*>& rows);
// The centred title of a settings page.
QWidget* pageTitle(const QString& text);
// A section heading with a short primary-coloured bar.
QWidget* heading(const QString& text);
// A host for a page body that is rebuilt whole; setBody swaps the body (the old one goes
// after the current event, as it may hold the switch that asked for the rebuild).
QWidget* bodyHost();
// Empties a layout; its widgets go after the current event (one of them may be the sender).
inline void clearLayout(QLayout* layout)
{
    clearLayoutLater(layout);
}
void setBody(QWidget* host, QWidget* body);
// A vertical scroll area over the page's pale background.
QScrollArea* scrollArea(QWidget* body);

} // namespace settingrows
