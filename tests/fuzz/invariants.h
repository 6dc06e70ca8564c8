#pragma once

#include <QByteArrayView>
#include <QString>

namespace Zerudazer {

// Puts one input through the number text rules under Czech and English settings: the bytes
// as UTF-8 text to read, and their first eight as a double to write. Gives a description of
// the first rule broken, or an empty string when all hold.
QString checkNumberText(QByteArrayView input);

} // namespace Zerudazer
