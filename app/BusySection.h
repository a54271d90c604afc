#pragma once
// One busy section of the main window: EnableControls(false) on entry and
// EnableControls(true) on every way out, so that no path through a command can leave
// the window disabled.

#include "MainFormFm.h"

namespace quorvane {

class TBusySection {
public:
    explicit TBusySection(TMainFormFm& form) : m_form(form) { m_form.EnableControls(false); }
    ~TBusySection() { m_form.EnableControls(true); }
    TBusySection(const TBusySection&) = delete;
    TBusySection& operator=(const TBusySection&) = delete;

private:
    TMainFormFm& m_form;
};

} // namespace quorvane
