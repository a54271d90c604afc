#pragma once
// F1 on a highlighted menu item: asks the help for that item's help context (the
// action's "HelpContext" property), else for the context of the nearest enclosing
// submenu item that has one, else for the contents (0). Installed on every menu of the
// main window, the context menu included; F1 with no menu open is the shortcut of
// "&Contents" and does not pass through here.

#include <QObject>

class QAction;
class QMenu;

namespace quorvane {

class TMenuHelpKey : public QObject {
    Q_OBJECT
public:
    explicit TMenuHelpKey(QObject* parent = nullptr) : QObject(parent) {}

    // Watches menu and, through it, the submenus it holds now.
    void watch(QMenu* menu);

    // The help context for item highlighted in menu.
    static int contextFor(const QAction* item, const QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quorvane
