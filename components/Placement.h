#pragma once
// TPlacement keeps its window's position, size and shown state between runs as one
// line of a profile file: section "Screens", key Entry, ten numbers joined by ",":
//   flags, show state (1 normal, 2 minimized, 3 maximized), minimized x, y,
//   maximized x, y, and the normal rectangle left, top, right, bottom (right and
//   bottom just outside the window).
// The owner window calls SavePlacement when it is destroyed and RestorePlacement
// each time it is shown.

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

namespace quorvane {

// The ten numbers of a placement line.
struct TPlacementRecord {
    int flags = 0;
    int showCmd = 1;
    int minX = -1, minY = -1;
    int maxX = -1, maxY = -1;
    int left = 0, top = 0, right = 0, bottom = 0;
};

class TPlacement : public QObject {
    Q_OBJECT
public:
    // IniFileName defaults to "REROVE.INI", Entry to the owner's object name.
    explicit TPlacement(QWidget* owner);

    QString IniFileName;
    QString Entry;

    virtual void SavePlacement();
    virtual void RestorePlacement();
    // Whether a placement is stored for the window (one RestorePlacement would apply).
    bool PlacementStored() const;

    // The line for a record, and a record read back from a line. A line of up to
    // 40 characters is split exactly as the program has always read it: a field
    // whose comma is missing reads 0 and leaves the rest to the following fields;
    // the tenth takes the first 10 characters of what remains. Longer lines (large
    // coordinates) are written whole and read the same way without the limits.
    static QString formatLine(const TPlacementRecord& record);
    static TPlacementRecord parseLine(const QString& line);
    // Whether a stored line is applied: not empty, right greater than left.
    static bool applicable(const QString& line, const TPlacementRecord& record);

    static TPlacementRecord recordOf(const QWidget* window);
    static void applyTo(QWidget* window, const TPlacementRecord& record);

private:
    QWidget* m_owner;
};

} // namespace quorvane
