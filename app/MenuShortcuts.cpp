#include "MenuShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace quorvane {

namespace {

bool holdsShortcut(const QMenu* menu, const QKeySequence& keys)
{
    for (const QAction* item : menu->actions()) {
        if (item->menu() && holdsShortcut(item->menu(), keys))
            return true;
        if (item->shortcuts().contains(keys))
            return true;
    }
    return false;
}

} // namespace

TMenuShortcuts::TMenuShortcuts(QWidget* window) : QObject(window), m_window(window)
{
    // The toolkit asks the focus widget whether it wants a key itself (ShortcutOverride)
    // before it looks the key up among the shortcuts: that is the moment to act.
    qApp->installEventFilter(this);
}

void TMenuShortcuts::watch(QMenu* menu, std::function<void()> update)
{
    m_menus.push_back({menu, std::move(update)});
}

bool TMenuShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget*>(watched)->window() != m_window || (m_isIdle && !m_isIdle()))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence keys(key->keyCombination());
    for (const Watched& w : m_menus) {
        if (holdsShortcut(w.menu, keys))
            w.update();
    }
    return false;
}

} // namespace quorvane
