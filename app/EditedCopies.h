#pragma once
// The copies View opened, watched while they exist. When one is changed and the program
// that changed it has finished writing (its size, time and file the same over a short
// while), the window asks whether to put it back into its entry: under the entry's
// name, with its encryption and the password it was opened with, through Add's
// crash-safe write. When the archive was changed by someone else since the copy was
// made, or is no longer the open one, the window says so and offers to save the copy
// elsewhere instead. Questions wait until no operation runs; at close, a copy changed
// and not yet answered for is asked about before it goes.
//
// Notifications come from the file system (inotify through QFileSystemWatcher); the
// copy's folder is watched too, for programs that save by writing a new file and
// renaming it over the old one (which ends the watch on the old file).

#include "ZipTypes.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace quorvane {

class TMainFormFm;

// What View knew of the entry it opened.
struct TViewedEntry {
    QString archive;          // the open archive's path
    std::string name;         // the entry's name (UTF-8, "/" between folders)
    std::string engineName;   // what names it to the engine (TEntryListModel::entryName)
    uint8_t cipher = 0;       // TEntryCipher
};

class TEditedCopies : public QObject {
    Q_OBJECT
public:
    explicit TEditedCopies(TMainFormFm& form);
    ~TEditedCopies() override;

    // How long a changed copy must stay the same before it counts as written.
    static int settleMs();
    static void setSettleMs(int ms);   // tests

    // View is about to extract into `folder`: what it writes there is not an edit.
    void beginExtraction(const QString& folder);
    void endExtraction();
    // Watches `copy`, just extracted and opened from `entry` (a copy already watched is
    // watched afresh).
    void watch(const QString& copy, const TViewedEntry& entry);
    // The window closes: asks about every copy changed and not answered for.
    void askBeforeClose();

    int watchedCount() const { return int(m_copies.size()); }
    // Questions asked so far (tests wait for the next one).
    int questionsAsked() const { return m_questions; }
    // Copies changed and written whose question waits (for the window to be idle).
    int pendingCount() const;

private:
    // What identifies a file's state: a program that writes it changes one of these.
    struct Stamp {
        bool exists = false;
        int64_t size = 0;
        int64_t mtimeNs = 0;
        uint64_t device = 0;
        uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Copy {
        QString path;
        TViewedEntry entry;
        std::string password;            // the one that opened the entry
        bool passwordKnown = true;
        Stamp archiveStamp;              // the archive as this window last left it
        bool archiveCleanAtStart = false;
        Stamp handled;                   // the copy as last extracted, put back or answered for
        Stamp lastSeen;                  // the copy at the last look, for the settling
        bool pending = false;            // changed and written: a question is due
    };

    static Stamp stampOf(const QString& path);
    void noticed(const QString& path);
    void settle();
    void busyChanged(bool busy);
    void askPending(bool closing);
    void handle(Copy& copy, bool& forAllSet, bool& forAll);
    bool putBack(Copy& copy);
    void offerSaveElsewhere(Copy& copy, const QString& why);
    QString whyNotWritable(const Copy& copy) const;
    void findPassword(Copy& copy);
    void rewatch(const Copy& copy);

    TMainFormFm& m_form;
    QFileSystemWatcher* m_watcher;
    QTimer* m_settle;
    std::vector<Copy> m_copies;
    QString m_extractingInto;
    bool m_inOperation = false;
    bool m_asking = false;
    int m_questions = 0;
};

} // namespace quorvane
