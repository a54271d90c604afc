#include "SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <memory>

namespace quorvane::platform {

namespace {

int g_timeoutMs = 60000;

enum class Reach { Unknown, Reached, NotReached };
Reach g_lastReach = Reach::Unknown;

QHash<QString, QString>& memory()
{
    static QHash<QString, QString> secrets;
    return secrets;
}

QString memoryKey(const QString& service, const QString& key)
{
    return service + QLatin1Char('\n') + key;
}

// Runs a job to its end; false when it did not finish in time.
bool runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(g_timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

bool serviceAnswered(const QKeychain::Job& job)
{
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

} // namespace

SecretStore::SecretStore(const QString& service) : m_service(service) {}

void SecretStore::setTimeout(int milliseconds)
{
    g_timeoutMs = milliseconds;
}

void SecretStore::clearMemory()
{
    memory().clear();
    g_lastReach = Reach::Unknown;
}

bool SecretStore::serviceReachable(const QString& service)
{
    if (g_lastReach == Reach::Unknown) {
        // A key that is never stored: the lookup asks for no unlock.
        SecretStore(service).read(QStringLiteral("reachability probe"));
    }
    return g_lastReach == Reach::Reached;
}

QString SecretStore::read(const QString& key)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    const bool finished = runJob(*job);
    m_persistent = finished && serviceAnswered(*job);
    g_lastReach = m_persistent ? Reach::Reached : Reach::NotReached;
    if (m_persistent && job->error() == QKeychain::NoError)
        return job->textData();
    if (!finished)
        job.release()->setAutoDelete(true);   // still running: it deletes itself when it ends
    return memory().value(memoryKey(m_service, key));
}

bool SecretStore::write(const QString& key, const QString& secret)
{
    std::unique_ptr<QKeychain::Job> job;
    if (secret.isEmpty()) {
        job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    } else {
        auto writer = std::make_unique<QKeychain::WritePasswordJob>(m_service);
        writer->setTextData(secret);
        job = std::move(writer);
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    const bool finished = runJob(*job);
    m_persistent = finished && serviceAnswered(*job);
    g_lastReach = m_persistent ? Reach::Reached : Reach::NotReached;
    if (!finished)
        job.release()->setAutoDelete(true);   // still running: it deletes itself when it ends
    if (m_persistent) {
        memory().remove(memoryKey(m_service, key));
        return true;
    }
    if (secret.isEmpty())
        memory().remove(memoryKey(m_service, key));
    else
        memory().insert(memoryKey(m_service, key), secret);
    return false;
}

} // namespace quorvane::platform
