#pragma once
// The program's one font: DejaVu Sans 9 pt (Debian's package fonts-dejavu-core),
// set as the application font and as the font of every widget class a
// platform theme may give a font of its own, so that a window measures the
// same on every desktop and offscreen. Call it once the QApplication exists.
#include <QFont>

namespace shell {

QFont programFont();
// Sets programFont() for the running application; false when the font's file
// is not installed and the system's sans-serif font stands in for it.
bool applyProgramFont();

} // namespace shell
