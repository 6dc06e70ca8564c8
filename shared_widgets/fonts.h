#pragma once

#include <QFont>

namespace Zerudazer {

// PT Sans (Debian's fonts-paratype), the face that stands in for MS Sans Serif, which Linux
// desktops do not have. It keeps every caption inside the fixed layouts with room to spare;
// Arial-wide faces such as Liberation Sans cut the longest help lines off (see tst_captions).
// The Windows build carries the face in its resources, as Windows has none.
QFont ptSans(qreal pointSize, bool bold = false);

// The font of every control that names no font of its own.
QFont dialogFont();

} // namespace Zerudazer
