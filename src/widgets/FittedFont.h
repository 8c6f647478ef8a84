#pragma once
// A caption drawn on a key of fixed size: its font at the design size, made smaller until
// the caption fits the width the key gives it.
#include <QFont>
#include <QSize>
#include <QString>

class QLineEdit;

QFont fittedFont(QFont font, double designFontSize, const QString& text, int width);

// A caption drawn across a box on as many lines as its words need (Qt::TextWordWrap): made
// smaller until no word is wider than the box and the lines fit its height.
QFont fittedWrappedFont(QFont font, double designFontSize, const QString& text, QSize room);

// The width a line edit gives its text: its contents as the style draws them (a style sheet's
// padding included), less its text margins and the two pixels it keeps on each side.
int lineEditTextRoom(const QLineEdit* edit);

// Keeps a line edit's hint readable: while the field is empty its font is made smaller (to two
// thirds of the design size at most) until the hint fits; a hint that still does not fit gives
// way to shortHint when there is one. Its text is made smaller the same way where it is wider
// than the field (a password keeps the design size). Follows the window's scale, the field's
// width and its text.
void keepHintWhole(QLineEdit* edit, double designFontSize, const QString& shortHint = QString());
