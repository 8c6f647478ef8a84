#pragma once
// A caption drawn on a key of fixed size: its font at the design size, made smaller until
// the caption fits the width the key gives it.
#include <QFont>
#include <QSize>
#include <QString>

QFont fittedFont(QFont font, double designFontSize, const QString& text, int width);

// A caption drawn across a box on as many lines as its words need (Qt::TextWordWrap): made
// smaller until no word is wider than the box and the lines fit its height.
QFont fittedWrappedFont(QFont font, double designFontSize, const QString& text, QSize room);
