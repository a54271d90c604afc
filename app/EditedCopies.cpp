#include "EditedCopies.h"

#include "EntryListModel.h"
#include "MainFormFm.h"
#include "OperationAnswers.h"
#include "Prompts.h"
#include "ShownText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <sys/stat.h>

namespace quorvane {

namespace {

int g_settleMs = 400;

QString shown(const std::string& name) { return VisibleText(QString::fromStdString(name)); }

engine::TZipCipher cipherOf(uint8_t entryCipher)
{
    switch (entryCipher) {
    case ecAes128: return engine::zcAes128;
    case ecAes192: return engine::zcAes192;
    case ecAes256: return engine::zcAes256;
    default: return engine::zcTraditional;
    }
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// Puts back the engine properties a put-back changes, however it ends.
class TEngineGuard {
public:
    explicit TEngineGuard(engine::TZipEngine& e)
        : m_engine(e), m_password(e.Password), m_cipher(e.Cipher), m_multidisk(e.MultidiskMode)
    {
    }
    ~TEngineGuard()
    {
        m_engine.Password = m_password;
        m_engine.Cipher = m_cipher;
        m_engine.MultidiskMode = m_multidisk;
        m_engine.StoredNames.clear();
    }
    TEngineGuard(const TEngineGuard&) = delete;
    TEngineGuard& operator=(const TEngineGuard&) = delete;

private:
    engine::TZipEngine& m_engine;
    std::string m_password;
    engine::TZipCipher m_cipher;
    bool m_multidisk;
};

} // namespace

int TEditedCopies::settleMs() { return g_settleMs; }
void TEditedCopies::setSettleMs(int ms) { g_settleMs = ms; }

TEditedCopies::TEditedCopies(TMainFormFm& form)
    : QObject(&form), m_form(form), m_watcher(new QFileSystemWatcher(this)), m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    connect(m_settle, &QTimer::timeout, this, &TEditedCopies::settle);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &TEditedCopies::noticed);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TEditedCopies::noticed);
    connect(&form, &TMainFormFm::BusyChanged, this, &TEditedCopies::busyChanged);
}

TEditedCopies::~TEditedCopies() = default;

TEditedCopies::Stamp TEditedCopies::stampOf(const QString& path)
{
    Stamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.size = st.st_size;
    s.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    return s;
}

int TEditedCopies::pendingCount() const
{
    return int(std::count_if(m_copies.begin(), m_copies.end(), [](const Copy& c) { return c.pending; }));
}

void TEditedCopies::beginExtraction(const QString& folder)
{
    m_extractingInto = folder;
}

void TEditedCopies::endExtraction()
{
    // What the extraction replaced there is the archive's own content again.
    for (Copy& copy : m_copies) {
        if (folderOf(copy.path) == m_extractingInto) {
            copy.handled = copy.lastSeen = stampOf(copy.path);
            copy.pending = false;
            rewatch(copy);
        }
    }
    m_extractingInto.clear();
}

void TEditedCopies::watch(const QString& path, const TViewedEntry& entry)
{
    std::erase_if(m_copies, [&](const Copy& c) { return c.path == path; });
    Copy copy;
    copy.path = path;
    copy.entry = entry;
    copy.archiveStamp = stampOf(entry.archive);
    copy.handled = copy.lastSeen = stampOf(path);
    findPassword(copy);
    m_copies.push_back(std::move(copy));
    rewatch(m_copies.back());
}

// The password that opens the entry: the one set in the configuration or the one typed
// for this archive in this run, whichever passes a test of the entry.
void TEditedCopies::findPassword(Copy& copy)
{
    if (copy.entry.cipher == ecNone)
        return;
    std::vector<std::string> candidates{m_form.MainXz.Password,
                                        m_form.Answers.passwordFor(copy.entry.archive).toStdString()};
    copy.passwordKnown = false;
    for (const std::string& password : candidates) {
        if (password.empty())
            continue;
        engine::TZipEngine check;
        check.ZipFileName = copy.entry.archive.toStdString();
        check.FilesToProcess = {copy.entry.engineName};
        check.Password = password;
        if (check.Test() == engine::ZR_OK) {
            copy.password = password;
            copy.passwordKnown = true;
            return;
        }
    }
}

void TEditedCopies::rewatch(const Copy& copy)
{
    const QString folder = folderOf(copy.path);
    if (!m_watcher->directories().contains(folder))
        m_watcher->addPath(folder);
    if (QFileInfo::exists(copy.path) && !m_watcher->files().contains(copy.path))
        m_watcher->addPath(copy.path);
}

void TEditedCopies::noticed(const QString& path)
{
    if (!m_extractingInto.isEmpty() && (path == m_extractingInto || folderOf(path) == m_extractingInto))
        return;
    bool ours = false;
    for (const Copy& copy : m_copies) {
        if (copy.path == path || folderOf(copy.path) == path) {
            // A file renamed over the copy is a new file: its watch is made again.
            rewatch(copy);
            ours = true;
        }
    }
    if (ours)
        m_settle->start(g_settleMs);
}

// A copy counts as written once two looks a settling time apart find it the same.
void TEditedCopies::settle()
{
    if (!m_extractingInto.isEmpty())
        return;   // endExtraction takes the copies as they are then
    bool moving = false;
    bool due = false;
    for (Copy& copy : m_copies) {
        const Stamp now = stampOf(copy.path);
        if (!(now == copy.lastSeen)) {
            copy.lastSeen = now;
            moving = true;
        } else if (now.exists && !(now == copy.handled)) {
            copy.pending = true;
            due = true;
        }
    }
    if (moving)
        m_settle->start(g_settleMs);
    if (due)
        askPending(false);
}

// The archive changes only through this window while an operation of its runs (Add,
// Remove, Update, a put-back): what it is when the operation ends is what this window
// made of it, unless someone else had changed it before.
void TEditedCopies::busyChanged(bool busy)
{
    if (busy == m_inOperation)
        return;
    m_inOperation = busy;
    for (Copy& copy : m_copies) {
        if (busy)
            copy.archiveCleanAtStart = stampOf(copy.entry.archive) == copy.archiveStamp;
        else if (copy.archiveCleanAtStart)
            copy.archiveStamp = stampOf(copy.entry.archive);
    }
    if (!busy) {
        // After the command that ended has returned (View records its copy then).
        QTimer::singleShot(0, this, [this] { askPending(false); });
    }
}

void TEditedCopies::askBeforeClose()
{
    m_settle->stop();
    for (Copy& copy : m_copies) {
        const Stamp now = stampOf(copy.path);
        if (now.exists && !(now == copy.handled))
            copy.pending = true;
    }
    askPending(true);
    if (const QStringList watched = m_watcher->files() + m_watcher->directories(); !watched.isEmpty())
        m_watcher->removePaths(watched);
}

void TEditedCopies::askPending(bool closing)
{
    if (m_asking)
        return;
    if (!closing && (m_form.BusyCount > 0 || QApplication::activeModalWidget())) {
        // Once the operation has ended (busyChanged), or the dialog has closed.
        if (m_form.BusyCount == 0)
            QTimer::singleShot(500, this, [this] { askPending(false); });
        return;
    }
    m_asking = true;
    bool forAllSet = false;
    bool forAll = false;
    // Copies that change again while a question is shown are asked about in turn.
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < m_copies.size(); ++i) {
            if (!m_copies[i].pending)
                continue;
            more = true;
            m_copies[i].pending = false;
            // Worked on as a copy: the list may change while a question is shown.
            Copy copy = m_copies[i];
            handle(copy, forAllSet, forAll);
            for (Copy& kept : m_copies) {
                if (kept.path == copy.path) {
                    kept.handled = copy.handled;
                    kept.archiveStamp = copy.archiveStamp;
                }
            }
        }
    }
    m_asking = false;
}

QString TEditedCopies::whyNotWritable(const Copy& copy) const
{
    const QString archive = VisibleText(copy.entry.archive);
    if (m_form.zipFileName() != copy.entry.archive)
        return tr("The archive \"%1\" from which \"%2\" was opened is no longer open.")
            .arg(archive, shown(copy.entry.name));
    if (!(stampOf(copy.entry.archive) == copy.archiveStamp))
        return tr("The archive \"%1\" was changed by another program after \"%2\" was opened.")
            .arg(archive, shown(copy.entry.name));
    if (!copy.passwordKnown)
        return tr("The password that opened \"%1\" is no longer known.").arg(shown(copy.entry.name));
    return {};
}

void TEditedCopies::handle(Copy& copy, bool& forAllSet, bool& forAll)
{
    const Stamp now = stampOf(copy.path);
    if (!now.exists || now == copy.handled)
        return;
    ++m_questions;
    if (const QString why = whyNotWritable(copy); !why.isEmpty()) {
        offerSaveElsewhere(copy, why);
        copy.handled = now;
        return;
    }
    bool yes = forAll;
    if (!forAllSet) {
        bool checked = false;
        const platform::Answer answer = platform::Prompts::message(
            &m_form, platform::BoxKind::Confirmation, QString(),
            tr("The file \"%1\" was changed. Update it in the archive?").arg(shown(copy.entry.name)),
            platform::BoxButtons::YesNo, TOperationAnswers::forAllText(), &checked);
        yes = answer == platform::Answer::Yes;
        if (checked) {
            forAllSet = true;
            forAll = yes;
        }
    }
    if (!yes || !putBack(copy))
        copy.handled = now;   // not asked again until it changes again
}

// Add, as Update runs it (multidisk mode off: a split set becomes one archive file),
// with the copy stored under the entry's name, encrypted as the entry was.
bool TEditedCopies::putBack(Copy& copy)
{
    const Stamp before = stampOf(copy.path);
    m_form.EnableControls(false);
    int severity = 2;
    {
        TEngineGuard restore(m_form.MainXz);
        auto& engine = m_form.MainXz;
        engine.MultidiskMode = false;
        engine.Password = copy.password;
        engine.Cipher = cipherOf(copy.entry.cipher);
        engine.FilesToProcess = {QFile::encodeName(copy.path).toStdString()};
        engine.StoredNames = {copy.entry.name};
        m_form.SetStatusText(tr("Updating files."));
        severity = m_form.ReportResult(engine.Add(0), QStringLiteral("updating"));
        if (severity != 2)
            m_form.RefreshListing();
    }
    m_form.EnableControls(true);
    if (severity == 2)
        return false;
    copy.handled = before;
    copy.archiveStamp = stampOf(copy.entry.archive);
    // The other copies of this archive: the archive is as this window left it.
    for (Copy& other : m_copies) {
        if (other.entry.archive == copy.entry.archive && other.path != copy.path)
            other.archiveStamp = copy.archiveStamp;
    }
    return true;
}

void TEditedCopies::offerSaveElsewhere(Copy& copy, const QString& why)
{
    const platform::Answer answer =
        platform::Prompts::message(&m_form, platform::BoxKind::Warning, QString(),
                                   why + QLatin1Char('\n') + tr("Save the changed copy elsewhere?"),
                                   platform::BoxButtons::YesNo);
    if (answer != platform::Answer::Yes)
        return;
    const QString start = (m_form.Settings.LastDirectory.isEmpty() ? QDir::homePath() : m_form.Settings.LastDirectory) +
                          QLatin1Char('/') + QFileInfo(copy.path).fileName();
    const QString target = platform::Prompts::saveFile(&m_form, tr("Save Changed Copy"), start,
                                                       tr("All files (*)"));
    if (target.isEmpty())
        return;
    // Written whole under a temporary name and renamed: a file of that name is replaced
    // only by the complete copy.
    QFile in(copy.path);
    QSaveFile out(target);
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    if (ok)
        ok = out.commit();
    else
        out.cancelWriting();
    if (!ok)
        platform::Prompts::message(&m_form, platform::BoxKind::Error, QString(),
                                   tr("The copy could not be saved as \"%1\".").arg(VisibleText(target)),
                                   platform::BoxButtons::Ok);
}

} // namespace quorvane
