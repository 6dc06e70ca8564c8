#pragma once

#include <QStringView>

namespace Zerudazer {

// The unit a box label names, in words a screen reader can say after a value: "°C" gives
// "ve stupních Celsia". A label the table does not know comes back as it is.
QStringView unitInWords(QStringView label);

} // namespace Zerudazer
