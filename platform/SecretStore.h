#pragma once
// The program's one protected secret (the password) in the freedesktop Secret
// Service. Where no Secret Service answers, the secret is kept in memory for this run
// only; it is never written anywhere in the clear.
//
// read and write block (running a local event loop) until the service answers or the
// timeout passes; a service that does not answer counts as absent. The window uses the
// background forms, which never wait: a Secret Service that cannot be started can take
// the session bus's 25 seconds to say so.

#include <QString>

#include <functional>

class QObject;

namespace quorvane::platform {

class SecretStore {
public:
    // service: the name the secrets are filed under.
    explicit SecretStore(const QString& service = QStringLiteral("Quorvane"));

    // The secret stored under key; empty when there is none.
    QString read(const QString& key);
    // Stores the secret under key, or removes it when secret is empty. Returns true
    // when the Secret Service keeps it, false when it lives in memory for this run.
    bool write(const QString& key, const QString& secret);
    // Whether the last read or write reached the Secret Service.
    bool persistent() const { return m_persistent; }

    // Whether the Secret Service keeps secrets in this session: the outcome of the last
    // read or write of any store, or of a lookup made now when there was none yet.
    static bool serviceReachable(const QString& service = QStringLiteral("Quorvane"));

    // What is known of the service without asking it.
    enum class Reach { Unknown, Reached, NotReached };
    static Reach knownReach();

    // The background forms: `done` runs on this thread, from the event loop, once the
    // service has answered, unless `context` is gone by then; it runs at once, before the
    // call returns, where the answer is known without asking (the service is known to be
    // absent, or the secret was written this run and is not confirmed yet). readInBackground gives the secret and whether the
    // service answered; writeInBackground whether the service keeps the secret (false: it
    // lives in memory for this run). A secret written is in memory until the service
    // confirms it, so a read meanwhile finds it.
    void readInBackground(const QString& key, QObject* context,
                          std::function<void(const QString& secret, bool reached)> done);
    void writeInBackground(const QString& key, const QString& secret, QObject* context,
                           std::function<void(bool kept)> done);
    // Handles events until every background write has ended or `milliseconds` have
    // passed; true when none is left. (Reads are not waited for.)
    static bool waitForBackgroundWrites(int milliseconds);

    // How long a call waits for the service (default 60 s: an unlock prompt may be
    // waiting for the user).
    static void setTimeout(int milliseconds);
    // Forgets the secrets kept in memory and what is known of the service (tests).
    static void clearMemory();

private:
    QString m_service;
    bool m_persistent = false;
};

} // namespace quorvane::platform
