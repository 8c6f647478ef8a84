#pragma once
// A caption drawn on a key of fixed size: its font at the design size, made smaller until
// the caption fits the width the key gives it.
#include <QFont>
#include <QString>

QFont fittedFont(QFont font, double designFontSize, const QString& text, int width);
