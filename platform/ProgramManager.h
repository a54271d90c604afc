#pragma once
// A conversation with the desktop's program manager: command texts go to it one at a
// time (see ProgramManagerCommand.h). The conversation opens with the first command and
// is reused until close(). execute() reports whether the text was delivered, not whether
// the program manager accepted it, as such conversations do.
//
// By default the texts go to ProgramManagerService over the XDG folders of the
// environment. A test installs a handler instead: it receives every text exactly as sent
// and answers whether the conversation could be opened.

#include <QString>

#include <functional>
#include <memory>

namespace quorvane::platform {

class ProgramManagerService;

class ProgramManager {
public:
    using Handler = std::function<bool(const QString& text)>;

    ProgramManager();
    ~ProgramManager();
    ProgramManager(const ProgramManager&) = delete;
    ProgramManager& operator=(const ProgramManager&) = delete;

    // False when the conversation cannot be opened; the text is then not sent.
    bool execute(const QString& text);
    void close();

    static void setHandler(Handler handler);   // nullptr: the real service again

private:
    std::unique_ptr<ProgramManagerService> m_service;
};

} // namespace quorvane::platform
