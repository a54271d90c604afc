#pragma once
// Dragging entries out of the list: the selected entries are extracted (with their
// stored folders when ExtractPath is on) into a private folder inside the temporary
// folder, and offered to the drop target as file URLs. The folder goes at close, with
// View's. The window is busy meanwhile (progress in the status bar, Abort where the
// engine allows it), and a drop back onto the window itself does nothing.

#include <QObject>
#include <QPoint>
#include <QStringList>

class QMimeData;

namespace quorvane {

class TMainFormFm;

class TEntryDrag : public QObject {
    Q_OBJECT
public:
    explicit TEntryDrag(TMainFormFm& form);

    // Extracts the selected entries for a drag and returns the mime data offering them
    // (nullptr when nothing is selected or the extraction failed). Used by the drag and
    // by tests.
    QMimeData* extractSelection();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDrag();

    TMainFormFm& m_form;
    QPoint m_pressAt;
    bool m_pressedOnSelection = false;
};

// The MIME type that marks a drag as coming from Quorvane's own list.
inline const char* entryDragMimeType()
{
    return "application/x-quorvane-entries";
}

} // namespace quorvane
