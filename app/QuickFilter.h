#pragma once
// The quick filter above the entry list: Ctrl+F (or "&Quick Filter" in the View menu)
// shows a field; rows whose path contains the typed text, case ignored, stay in the
// list, and the summary says "N of M entries". Esc in the field clears and hides it.
// While it is shown, the commands that act on rows see only the rows that stay.

#include <QWidget>

class QAction;
class QLineEdit;

namespace quorvane {

class TMainFormFm;

class TQuickFilter : public QWidget {
    Q_OBJECT
public:
    explicit TQuickFilter(TMainFormFm& form);

    QLineEdit* EdFilter = nullptr;
    QAction* QuickFilterMn = nullptr;

    void showFilter();          // shows the field and puts the cursor in it
    void clearAndHide();
    // Another archive is opened or created, or the archive closed: the filter goes
    // (without moving the keyboard focus when it was not shown).
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const QString& text);

    TMainFormFm& m_form;
};

} // namespace quorvane
