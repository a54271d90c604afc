#include "StayOnTop.h"

#include <QWidget>

namespace quorvane::platform {

void SetStayOnTop(QWidget* window, bool onTop)
{
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool visible = window->isVisible();
    const bool placed = window->windowState() == Qt::WindowNoState;   // not maximized, minimized or full screen
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) {
        if (placed)
            window->setGeometry(geometry);
        window->show();   // in the state it had
    }
}

} // namespace quorvane::platform
