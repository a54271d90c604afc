#include "PasswordKeeper.h"

#include "Utf8.h"
#include "read/EntryReader.h"

#include <algorithm>

namespace quorvane::engine::ops {

PasswordKeeper::PasswordKeeper(TZipEngine& engine) : m_engine(engine), m_current(engine.effectivePassword())
{
    if (!m_current.empty())
        m_known.push_back(m_current);
}

bool PasswordKeeper::passes(read::ArchiveReader& reader, const ZipEntry& entry, const std::string& password) const
{
    // An empty password is never offered: the traditional header byte would let one
    // in 256 through, to fail later as damage.
    if (password.empty())
        return false;
    TZipSkipReason why = zsrCorrupt;
    // Opening the entry makes the check (verifier or header byte) before any data is
    // decoded; other failures are left to the decoding that follows.
    return reader.openEntry(entry, password, why) != nullptr || why != zsrBadPassword;
}

PasswordKeeper::Outcome PasswordKeeper::settle(read::ArchiveReader& reader, const ZipEntry& entry)
{
    if (!entry.encrypted())
        return Outcome::Ready;
    if (passes(reader, entry, m_current))
        return Outcome::Ready;
    for (const std::string& known : m_known) {
        if (known != m_current && passes(reader, entry, known)) {
            m_current = known;
            return Outcome::Ready;
        }
    }
    TZipPwdQuery query;
    query.FileName = entry.name;
    for (;;) {
        query.Password.clear();
        query.Action = zpaSkip;
        m_engine.raisePwdQuery(query);
        if (m_engine.Abort || query.Action == zpaAbort) {
            m_engine.Abort = true;
            return Outcome::Abort;
        }
        if (query.Action != zpaTry)
            return Outcome::Skip;
        const std::string given = utf8Left(query.Password, 80);
        if (passes(reader, entry, given)) {
            m_current = given;
            if (std::find(m_known.begin(), m_known.end(), given) == m_known.end())
                m_known.push_back(given);
            return Outcome::Ready;
        }
        ++query.Attempt;
    }
}

} // namespace quorvane::engine::ops
