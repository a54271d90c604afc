#include "MainFormFm.h"

namespace quorvane {

TMainFormFm::TMainFormFm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFormFm"));
    setWindowTitle(QStringLiteral("Untitled - Quorvane for Windows 95"));
    resize(496, 335);
}

TMainFormFm::~TMainFormFm() = default;

} // namespace quorvane
