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

// True when a symbolic link at depth `linkDepth` below the extraction folder (the
// number of folders above the link inside it) with target `target` resolves, read
// lexically, to a place inside the folder. Absolute targets, targets with NUL bytes and
// targets with ".." after a named part are taken as outside.
bool linkTargetStaysInside(const std::string& target, std::size_t linkDepth);

} // namespace quorvane::engine::read
