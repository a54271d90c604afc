/*
 * Sends each command text to the installed handler or else to a service created on first need, and
 * records the outcome for accepted().
 */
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
    m_accepted = false;
    if (handler())
        return m_accepted = handler()(text);
    if (!m_service) {
        // Stored only once connected, so after a failure the next call tries again.
        auto service = std::make_unique<ProgramManagerService>(ProgramManagerService::Folders::fromEnvironment());
        if (!service->connect())
            return false;
        m_service = std::move(service);
    }
    m_accepted = m_service->execute(text);
    return true;
}

bool ProgramManager::acceptsName(const QString& name)
{
    return ProgramManagerService::acceptsName(name);
}

void ProgramManager::close()
{
    // The service's current group goes with it, so the next conversation must create one before
    // adding items.
    m_service.reset();
}

} // namespace quorvane::platform
