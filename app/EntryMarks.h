#pragma once
// The emblems drawn in the entry list.

#include <QIcon>

namespace quorvane {

// A padlock, at the start of the Name cell of an encrypted entry.
QIcon lockMark();

} // namespace quorvane
