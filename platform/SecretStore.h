#pragma once
// The program's one protected secret (the password) in the freedesktop Secret
// Service. Where no Secret Service answers, the secret is kept in memory for this run
// only; it is never written anywhere in the clear.
//
// Calls block (running a local event loop) until the service answers or the timeout
// passes; a service that does not answer counts as absent.

#include <QString>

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
