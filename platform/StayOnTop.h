#pragma once
// The stay-on-top style of a top-level window.

class QWidget;

namespace quorvane::platform {

// Gives the window the stay-on-top style, or takes it away. A shown window stays shown
// where it was (changing the style makes Qt re-create the native window).
void SetStayOnTop(QWidget* window, bool onTop);

} // namespace quorvane::platform
