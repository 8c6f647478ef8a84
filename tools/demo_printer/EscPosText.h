#pragma once
// Turns the bytes a till sent to a receipt printer into readable text: GBK text decoded,
// line feeds kept, carriage returns dropped, and the commands shown as bracketed notes
// ([init], [cut], [cash drawer], [size N], [align N]) so one can see what the paper would show.
#include <QByteArray>
#include <QString>

namespace escpostext {

QString render(const QByteArray& bytes);
// GBK bytes to text; a byte sequence GBK does not know becomes '?'.
QString decodeGbk(const QByteArray& bytes);

} // namespace escpostext
