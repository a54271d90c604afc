#include "MenuHelpKey.h"

#include "HelpSeam.h"
#include "MainFormFm.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace quorvane {

namespace {

int ownContext(const QAction* action)
{
    return action ? action->property(TMainFormFm::HelpContextProperty).toInt() : 0;
}

// The menu that holds a submenu's item, when it is itself a menu (not the menu bar).
const QMenu* enclosingMenu(const QMenu* menu)
{
    for (QObject* holder : menu->menuAction()->associatedObjects())
        if (auto* parentMenu = qobject_cast<QMenu*>(holder); parentMenu && parentMenu != menu)
            return parentMenu;
    return nullptr;
}

bool isHelpKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier;
}

} // namespace

void TMenuHelpKey::watch(QMenu* menu)
{
    menu->installEventFilter(this);
    for (QAction* action : menu->actions())
        if (QMenu* sub = action->menu())
            watch(sub);
}

int TMenuHelpKey::contextFor(const QAction* item, const QMenu* menu)
{
    if (const int own = ownContext(item); own > 0)
        return own;
    for (const QMenu* m = menu; m; m = enclosingMenu(m))
        if (const int enclosing = ownContext(m->menuAction()); enclosing > 0)
            return enclosing;
    return 0;
}

bool TMenuHelpKey::eventFilter(QObject* watched, QEvent* event)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !isHelpKey(event))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();   // F1 is the menu's own key here, not the "&Contents" shortcut
        return true;
    }
    const int context = contextFor(menu->activeAction(), menu);
    // The menus close first, as they do for any command chosen from them.
    for (QMenu* m = menu; m;) {
        QMenu* up = const_cast<QMenu*>(enclosingMenu(m));
        m->close();
        m = up;
    }
    platform::HelpSeam::showContext(context);
    return true;
}

} // namespace quorvane
