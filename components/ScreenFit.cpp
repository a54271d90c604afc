#include "ScreenFit.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quorvane {

namespace {

QScreen* screenOf(const QWidget* window, const QWidget* over)
{
    QScreen* screen = nullptr;
    if (over)
        screen = over->screen();
    else if (window->isVisible())
        screen = window->screen();
    else if (window->parentWidget())
        screen = window->parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The frame the window manager adds: known once the window is shown; before that, room
// for a title bar is assumed.
QMargins frameOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (window->isVisible() && frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    const int title = window->fontMetrics().height() + 12;
    return {4, title, 4, 4};
}

// The inner rectangle `inner` moved (and shrunk) so that with `frame` around it it lies
// within `area`.
QRect fitted(QRect inner, const QMargins& frame, const QRect& area, const QSize& minimum)
{
    const QRect room = area.marginsRemoved(frame);
    inner.setWidth(qMax(minimum.width(), qMin(inner.width(), room.width())));
    inner.setHeight(qMax(minimum.height(), qMin(inner.height(), room.height())));
    inner.moveLeft(qBound(room.left(), inner.left(), qMax(room.left(), room.right() - inner.width() + 1)));
    inner.moveTop(qBound(room.top(), inner.top(), qMax(room.top(), room.bottom() - inner.height() + 1)));
    return inner;
}

void place(QWidget* window, const QRect& inner)
{
    if (inner.size() != window->size())
        window->resize(inner.size());
    window->move(inner.topLeft());
}

} // namespace

void CentreOver(QWidget* window, const QWidget* over)
{
    QScreen* screen = screenOf(window, over);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect inner(QPoint(0, 0), window->size());
    inner.moveCenter(over ? over->frameGeometry().center() : area.center());
    place(window, fitted(inner, frameOf(window), area, window->minimumSize()));
}

void KeepOnScreen(QWidget* window)
{
    QScreen* screen = screenOf(window, nullptr);
    if (!screen || window->isMaximized() || window->isFullScreen() || window->isMinimized())
        return;
    const QRect area = screen->availableGeometry();
    const QRect inner = window->geometry();
    const QRect fit = fitted(inner, frameOf(window), area, window->minimumSize());
    if (fit == inner)
        return;
    // A window that nothing has placed yet is placed by the window manager: only its
    // size is made to fit.
    if (!window->testAttribute(Qt::WA_Moved) && !window->isVisible()) {
        window->resize(fit.size());
        return;
    }
    if (!window->testAttribute(Qt::WA_Moved)) {
        if (fit.size() != inner.size())
            window->resize(fit.size());
        return;
    }
    place(window, fit);
}

} // namespace quorvane
