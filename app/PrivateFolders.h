#pragma once
// The program's own folders inside the temporary folder, for View's copies and for the
// files of a drag: "quorvane-view-XXXXXX" and "quorvane-drag-XXXXXX", readable by the
// user only. Each is held under a lock (flock) for as long as this run may use it, so
// that the next start can tell the folders of a run that was killed, which nobody
// removes otherwise, from those of a Quorvane still running, and remove only the first.

#include <QString>

namespace quorvane::PrivateFolders {

// Makes a new folder base/quorvane-KIND-XXXXXX (KIND "view" or "drag") and locks it.
// "" when it cannot be made.
QString make(const QString& base, const QString& kind);

// Removes a folder made by make(), with everything in it, and lets its lock go.
void remove(const QString& folder);

// Removes this user's folders of those two kinds in `base` that no running Quorvane
// holds. Returns how many went.
int removeStale(const QString& base);

} // namespace quorvane::PrivateFolders
