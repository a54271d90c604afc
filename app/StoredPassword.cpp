#include "StoredPassword.h"

#include "Funcs.h"
#include "IniFile.h"
#include "MainFormFm.h"
#include "SecretStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace quorvane {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kPasswordKey = QStringLiteral("Password");
const QString kPasswordSecret = QStringLiteral("Password");

} // namespace

TStoredPassword::TStoredPassword(TMainFormFm& form) : QObject(&form), m_form(form) {}

void TStoredPassword::load(const QString& fileValue)
{
    m_fileValue = fileValue;
    m_form.Settings.Password = fileValue;
    m_loadedValue = fileValue;
    if (!fileValue.isEmpty())
        return;   // the hand-written key is used; the service is not asked
    m_reading = true;
    platform::SecretStore().readInBackground(kPasswordSecret, this, [this](const QString& secret, bool reached) {
        readDone(secret, reached);
    });
}

void TStoredPassword::readDone(const QString& secret, bool)
{
    m_reading = false;
    m_storeValue = TextLeft(secret, 80);
    m_storeKnown = true;
    // A password the user set meanwhile is not replaced by what the service held.
    if (m_form.Settings.Password != m_loadedValue)
        return;
    m_form.Settings.Password = m_storeValue;
    m_form.MainXz.Password = m_storeValue.toStdString();
    m_loadedValue = m_storeValue;
}

void TStoredPassword::ensureLoaded()
{
    if (!m_reading)
        return;
    QElapsedTimer clock;
    clock.start();
    while (m_reading && !clock.hasExpired(ReadWaitMs)) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void TStoredPassword::save(TIniFile& ini)
{
    const QString password = m_form.Settings.Password;
    platform::SecretStore store;
    if (!m_fileValue.isEmpty() && password == m_fileValue) {
        // The hand-written password, unchanged: the key is emptied only once the service
        // keeps it, so that a refused write loses nothing.
        const QString fileName = ini.fileName();
        store.writeInBackground(kPasswordSecret, password, this, [this, password, fileName](bool kept) {
            if (!kept || m_fileValue != password)
                return;
            try {
                TIniFile(fileName).WriteString(kSettings, kPasswordKey, {});
                m_fileValue.clear();
                m_storeValue = password;
                m_storeKnown = true;
            } catch (const IniWriteError&) {
                // The key stays; the next save tries again.
            }
        });
        return;
    }
    // A password changed or cleared replaces the hand-written one for good: nothing new is
    // ever written in the clear, and the old key must not come back at the next start.
    ini.WriteString(kSettings, kPasswordKey, {});
    m_fileValue.clear();
    const bool unchanged = m_storeKnown ? password == m_storeValue : password == m_loadedValue;
    if (unchanged)
        return;   // nothing for the service to do: start and exit never wait for it
    store.writeInBackground(kPasswordSecret, password, this, [this, password](bool) {
        m_storeValue = password;   // kept by the service, or in memory for this run
        m_storeKnown = true;
    });
    m_storeValue = password;
    m_storeKnown = true;
}

} // namespace quorvane
