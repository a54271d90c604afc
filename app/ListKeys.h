#pragma once
// The entry list's keys and marks: Delete removes the selected entries (the Remove
// command with its question), Enter runs the double-click action on the current row,
// the list takes the keyboard focus at start and shows it on a current row, and the
// header marks the column the list is sorted by (always ascending: a second click
// sorts the same way).

#include <QObject>

namespace quorvane {

class TMainFormFm;

class TListKeys : public QObject {
    Q_OBJECT
public:
    explicit TListKeys(TMainFormFm& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSortColumn();
    void showCurrentRow();
    void runOnCurrentRow();

    TMainFormFm& m_form;
};

} // namespace quorvane
