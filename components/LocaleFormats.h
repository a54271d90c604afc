#pragma once
// The locale's date and time forms as the program shows them.

#include <QString>

namespace quorvane {

// The locale's long time format without a time zone: a time of day has none.
QString LongTimeFormat();

} // namespace quorvane
