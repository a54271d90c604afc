#pragma once
// Keys of menu items act on the states the menu would show. The File and Edit menus set
// their items' enabled states only when they open (FileMnClick, EditMnClick); so that
// Ctrl+E works right after rows are selected, the menu's handler runs before a key
// combination of one of its items is looked up, as if the menu had opened.

#include <QObject>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace quorvane {

class TMenuShortcuts : public QObject {
    Q_OBJECT
public:
    // window: keys pressed in it (or in its children) are watched.
    explicit TMenuShortcuts(QWidget* window);

    // Before a key of one of menu's items (its submenus' included) is looked up, runs
    // update, unless isIdle says the window is busy.
    void watch(QMenu* menu, std::function<void()> update);
    void setIdleCheck(std::function<bool()> isIdle) { m_isIdle = std::move(isIdle); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        QMenu* menu;
        std::function<void()> update;
    };
    QWidget* m_window;
    std::vector<Watched> m_menus;
    std::function<bool()> m_isIdle;
};

} // namespace quorvane
