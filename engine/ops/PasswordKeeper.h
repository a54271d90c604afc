#pragma once
// The passwords of one reading operation: Password first, then every password the
// OnPwdQuery handler gave that passed an entry's check. When none of them opens an
// encrypted entry, the handler is asked, again after each password that fails, until
// one passes, the entry is skipped or the operation is aborted.

#include "ZipEngine.h"
#include "ZipEntry.h"
#include "read/ArchiveReader.h"

#include <string>
#include <vector>

namespace quorvane::engine::ops {

class PasswordKeeper {
public:
    enum class Outcome { Ready, Skip, Abort };

    explicit PasswordKeeper(TZipEngine& engine);

    // The password to decode with: the one that passed last (Password at the start).
    const std::string& current() const { return m_current; }

    // Finds a password that passes `entry`'s check and makes it current. Ready also for
    // an entry that is not encrypted or whose check cannot be made (its decoding then
    // reports what is wrong). Abort sets the engine's Abort.
    Outcome settle(read::ArchiveReader& reader, const ZipEntry& entry);

    // True when decoding `entry` failed for want of a password: it is encrypted and the
    // reason is zsrBadPassword. The caller then settles and decodes again.
    static bool needsPassword(const ZipEntry& entry, TZipSkipReason why)
    {
        return entry.encrypted() && why == zsrBadPassword;
    }

private:
    bool passes(read::ArchiveReader& reader, const ZipEntry& entry, const std::string& password) const;

    TZipEngine& m_engine;
    std::string m_current;
    std::vector<std::string> m_known;   // passwords that passed a check, in the order found
};

} // namespace quorvane::engine::ops
