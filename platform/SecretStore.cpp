/*
 * Secrets are read, stored and deleted through QtKeychain jobs, and a process-wide map holds those
 * the service has not confirmed. read() and write() run their job inside a local event loop, while
 * the background forms start a job that deletes itself and reports through callbacks. Each outcome
 * goes into g_lastReach, so after one failure the background forms answer from memory until
 * another job gets through or clearMemory() resets the state. These globals have no lock, so all
 * calls belong on one thread.
 */
#include "SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace quorvane::platform {

namespace {

int g_timeoutMs = 60000;

using Reach = SecretStore::Reach;
Reach g_lastReach = Reach::Unknown;

QHash<QString, QString>& memory()
{
    static QHash<QString, QString> secrets;
    return secrets;
}

QString memoryKey(const QString& service, const QString& key)
{
    // The newline keeps the parts apart: service "a" with key "bc" and service "ab" with key "c"
    // would otherwise both become "abc".
    return service + QLatin1Char('\n') + key;
}

// Runs a job to its end; false when it did not finish in time.
bool runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    bool finished = false;
    // The loop is the context object, so the connection ends with it: a job that finishes after
    // the timeout cannot write to the local variable that is gone by then.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(g_timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // A job may finish inside start(). Its quit() then came before the loop ran and has no effect,
    // so exec() would sit out the whole timeout.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

bool serviceAnswered(const QKeychain::Job& job)
{
    // A missing entry is an answer too: it shows that the service is there, and deleting a key
    // that does not exist counts as done.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

int g_backgroundWrites = 0;

// Starts a job that deletes itself when it ends; `ended` runs then, and `done` with it
// while `context` lives.
void startInBackground(QKeychain::Job* job, bool writes, std::function<void(QKeychain::Job&)> ended,
                       QObject* context, std::function<void(QKeychain::Job&)> done)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    if (writes)
        ++g_backgroundWrites;
    // Tells a destroyed context from one that was never given: with a null context `done` runs,
    // with a destroyed one it is skipped. `ended` runs either way, so the shared state stays
    // right.
    QPointer<QObject> alive(context);
    QObject::connect(job, &QKeychain::Job::finished, job, [writes, ended, done, alive, context](QKeychain::Job* j) {
        // Lowered before the callbacks, so a callback that waits for background writes does not
        // wait for its own job.
        if (writes)
            --g_backgroundWrites;
        ended(*j);
        if (alive || !context)
            done(*j);
    });
    job->start();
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
    // The unique_ptr owns the job, so the job must not delete itself as well; after a timeout the
    // ownership is handed back to it.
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
    // Reached when the service failed or has no such entry; a secret whose write failed earlier in
    // this run is found here.
    return memory().value(memoryKey(m_service, key));
}

SecretStore::Reach SecretStore::knownReach()
{
    return g_lastReach;
}

void SecretStore::readInBackground(const QString& key, QObject* context,
                                   std::function<void(const QString& secret, bool reached)> done)
{
    const QString inMemory = memoryKey(m_service, key);
    // Written this run and not (yet) confirmed by the service, or no service to ask.
    if (memory().contains(inMemory) || g_lastReach == Reach::NotReached) {
        done(memory().value(inMemory), g_lastReach == Reach::Reached);
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    startInBackground(
        job, false,
        [](QKeychain::Job& j) { g_lastReach = serviceAnswered(j) ? Reach::Reached : Reach::NotReached; },
        context,
        [done, inMemory](QKeychain::Job& j) {
            const bool reached = serviceAnswered(j);
            const QString secret = reached && j.error() == QKeychain::NoError
                                       ? static_cast<QKeychain::ReadPasswordJob&>(j).textData()
                                       : memory().value(inMemory);
            done(secret, reached);
        });
}

void SecretStore::writeInBackground(const QString& key, const QString& secret, QObject* context,
                                    std::function<void(bool kept)> done)
{
    const QString inMemory = memoryKey(m_service, key);
    if (secret.isEmpty())
        memory().remove(inMemory);
    else
        memory().insert(inMemory, secret);   // until the service confirms it
    if (g_lastReach == Reach::NotReached) {
        done(false);
        return;
    }
    QKeychain::Job* job = nullptr;
    if (secret.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(m_service);
    } else {
        auto* writer = new QKeychain::WritePasswordJob(m_service);
        writer->setTextData(secret);
        job = writer;
    }
    job->setKey(key);
    startInBackground(
        job, true,
        [inMemory, secret](QKeychain::Job& j) {
            const bool kept = serviceAnswered(j);
            g_lastReach = kept ? Reach::Reached : Reach::NotReached;
            // A newer write may have replaced the value meanwhile. After writes of "a" and then
            // "b" under one key, the confirmation of "a" finds "b" in memory and leaves it for its
            // own job to clear.
            if (kept && memory().value(inMemory) == secret)
                memory().remove(inMemory);
        },
        context, [done](QKeychain::Job& j) { done(serviceAnswered(j)); });
}

bool SecretStore::waitForBackgroundWrites(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The inner loop delivers the finished signals that lower the count; its 20 ms timer returns
    // control regularly, so the limit is checked even when no event arrives.
    while (g_backgroundWrites > 0 && !clock.hasExpired(milliseconds)) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return g_backgroundWrites == 0;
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
        // Drops the copy left by an earlier failed write; readInBackground() looks in memory first
        // and would return that old value.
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
