#pragma once
// The folder an extraction writes into, opened once and used through its descriptor from
// then on.

#include "FileDescriptor.h"

#include <string>

namespace quorvane::engine::ops {

// Opens the folder `path`, making what is missing of it. A folder this call makes is
// opened right after mkdirat, never through a symbolic link and only when it is still
// ours, so that nobody can put a link or a folder of theirs in its place between making
// and opening it. Folders that were there are followed as the path names them; a symbolic
// link on the way is followed only when it belongs to the user (or root). Returns 0, or
// an errno (ELOOP: a link in the way).
int openDestination(const std::string& path, FileDescriptor& out);

// Opens the folder `name` inside `parent` right after making it (mkdirat), as above.
// 0, or an errno (EEXIST: the name is taken).
int makeFolderAt(int parent, const std::string& name, FileDescriptor& out);

} // namespace quorvane::engine::ops
