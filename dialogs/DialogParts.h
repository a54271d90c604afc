#pragma once
// Small pieces the program's dialogs share.

#include <QString>

class QLabel;
class QWidget;

namespace quorvane {

// A 32 by 32 picture from the dialogs' SVGs (":/dialogs/NAME.svg"), sharp on any screen.
QLabel* DialogPicture(const QString& resource);
// Moves a window to the middle of the screen its parent (or the cursor) is on.
void CentreOnScreen(QWidget* window);

} // namespace quorvane
