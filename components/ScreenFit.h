#pragma once
// Keeping top-level windows on the screen they open on: a window placed by a stored
// placement, by the window manager or by its own default size can otherwise open partly
// off the screen (a 640 by 480 text window below the middle of a 1000-pixel screen).

class QWidget;

namespace quorvane {

// Centres `window` (a top-level window, shown or not) over `over`, or over the middle of
// the screen when `over` is null, and keeps it on that screen.
void CentreOver(QWidget* window, const QWidget* over);
// Moves `window` so that it lies on the screen it is on (or over its parent's screen
// before it is shown), shrinking it first when it is larger than the screen's free area.
// A window that nothing has placed yet (no stored placement, no move) is only shrunk:
// the window manager places it.
void KeepOnScreen(QWidget* window);

} // namespace quorvane
