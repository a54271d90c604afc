#pragma once
// A conversation with the desktop's program manager: command texts go to it one at a
// time (see ProgramManagerCommand.h). The conversation opens with the first command and
// is reused until close(). execute() reports whether the text was delivered, as such
// conversations do; accepted() then tells whether the program manager carried it out.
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
    // Whether the last text execute() delivered was carried out (with a test's handler:
    // whether it was delivered).
    bool accepted() const { return m_accepted; }
    void close();

    // Whether the program manager takes `name` for a group or an item: not blank, and no
    // control character that its files cannot hold.
    static bool acceptsName(const QString& name);

    static void setHandler(Handler handler);   // nullptr: the real service again

private:
    std::unique_ptr<ProgramManagerService> m_service;
    bool m_accepted = false;
};

} // namespace quorvane::platform
