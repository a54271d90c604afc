#include "ProgramManager.h"

#include "ProgramManagerService.h"

namespace quorvane::platform {

namespace {
ProgramManager::Handler& handler()
{
    static ProgramManager::Handler h;
    return h;
}
} // namespace

ProgramManager::ProgramManager() = default;
ProgramManager::~ProgramManager() = default;

void ProgramManager::setHandler(Handler h)
{
    handler() = std::move(h);
}

bool ProgramManager::execute(const QString& text)
{
    if (handler())
        return handler()(text);
    if (!m_service) {
        auto service = std::make_unique<ProgramManagerService>(ProgramManagerService::Folders::fromEnvironment());
        if (!service->connect())
            return false;
        m_service = std::move(service);
    }
    m_service->execute(text);   // whether it was accepted is not observed
    return true;
}

void ProgramManager::close()
{
    m_service.reset();
}

} // namespace quorvane::platform
