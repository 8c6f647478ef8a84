#pragma once
// The rows of the scale pages that the settings rows do not have: a label with its value,
// and a choice with a round tick.
#include <QString>

#include <functional>

class QWidget;

namespace esbalancerows {

// A label at the left and its value at the right, 64 design units high.
QWidget* valueRow(const QString& objectName, const QString& label, const QString& value);
// A white row with a text and a round tick that is on for the chosen choice; a tap chooses it.
QWidget* choiceRow(const QString& objectName, const QString& text, bool chosen, std::function<void()> onTap);

} // namespace esbalancerows
