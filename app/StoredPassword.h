#pragma once
// The stored password between the settings file and the Secret Service, without ever
// making the window wait for the service at start or at exit.
//
// A Password key typed into the settings file by hand is taken as it is; otherwise the
// password is read from the Secret Service in the background as the window starts, and
// a command that needs it (adding, extracting, testing, the configuration dialog) waits
// for that read a few seconds at most. A save writes to the service only a password
// that changed, in the background; the program waits for such a write (a few seconds at
// most) only after its window has gone. The hand-written key is emptied once the service
// has confirmed that it keeps the same password, and at once when the password was
// changed or cleared, so that the old key never brings back a password the user replaced.

#include <QObject>
#include <QString>

namespace quorvane {

class TIniFile;
class TMainFormFm;

class TStoredPassword : public QObject {
    Q_OBJECT
public:
    explicit TStoredPassword(TMainFormFm& form);

    // Longest wait for the background read, when a command needs the password.
    static constexpr int ReadWaitMs = 5000;
    // Longest wait, after the window has gone, for a write still under way.
    static constexpr int ExitWaitMs = 5000;

    // From LoadSettings: fileValue is the Password key as read (cut to 80 characters).
    // Sets the settings' password from it, or starts the background read.
    void load(const QString& fileValue);
    // Waits until the background read has ended (at most ReadWaitMs).
    void ensureLoaded();
    bool reading() const { return m_reading; }
    // From SaveSettings: writes the Password key as above and starts the write to the
    // service when the password changed. The key goes through `ini` (IniWriteError
    // propagates); later changes of the key through a file object of its own.
    void save(TIniFile& ini);

private:
    void readDone(const QString& secret, bool reached);

    TMainFormFm& m_form;
    QString m_fileValue;     // the hand-written key's value while it is in the file
    QString m_loadedValue;   // the password as the load left it
    QString m_storeValue;    // what the service (or this run's memory) holds, once known
    bool m_storeKnown = false;
    bool m_reading = false;
};

} // namespace quorvane
