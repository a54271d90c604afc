#pragma once
// Turning entry names and link targets into paths that stay inside the extraction
// folder. Nothing here touches the file system.

#include <string>
#include <vector>

namespace quorvane::engine::read {

// The folder components of an entry name, "/" and "\" both taken as separators, with
// empty and "." parts dropped. False (unsafe) for an absolute name, a drive letter
// ("C:"), any ".." part, or a NUL byte; also false when nothing remains.
bool splitEntryName(const std::string& name, std::vector<std::string>& parts);

// What Extract makes below its folder stays within reach of ordinary tools (a shell's rm,
// Python's rmtree, file managers), whatever the archive says: at most kMaxExtractDepth
// parts in one entry's path, and at most kMaxExtractPath bytes in its whole path, the
// extraction folder's included (the system's PATH_MAX without the closing NUL).
constexpr std::size_t kMaxExtractDepth = 256;
constexpr std::size_t kMaxExtractPath = 4095;

// True when `parts` (from splitEntryName) stay within those limits below a folder whose
// whole path is `rootLength` bytes long.
bool withinExtractLimits(const std::vector<std::string>& parts, std::size_t rootLength);

// True when a symbolic link at depth `linkDepth` below the extraction folder (the
// number of folders above the link inside it) with target `target` resolves, read
// lexically, to a place inside the folder. Absolute targets, targets with NUL bytes and
// targets with ".." after a named part are taken as outside.
bool linkTargetStaysInside(const std::string& target, std::size_t linkDepth);

} // namespace quorvane::engine::read
