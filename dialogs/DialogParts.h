#pragma once
// Small pieces the program's dialogs share.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace quorvane {

// A 32 by 32 picture from the dialogs' SVGs (":/dialogs/NAME.svg"), sharp on any screen.
QLabel* DialogPicture(const QString& resource);
// Limits what an edit holds to `characters` Unicode characters (an emoji counts as one,
// where the edit's own maximum length counts UTF-16 units); a longer text typed, pasted
// or set is cut to its first `characters`.
void LimitCharacters(QLineEdit* edit, int characters);
// Moves a window to the middle of the screen its parent (or the cursor) is on.
void CentreOnScreen(QWidget* window);

} // namespace quorvane
