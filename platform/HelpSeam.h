#pragma once
// The one way the program opens its help: a help context number (0 = the contents page),
// the search, or the help's instructions for itself. The help window installs itself as the handler at start-up; tests install
// a recorder and read back what was asked for. With no handler installed the requests do
// nothing.

#include <functional>

namespace quorvane::platform {

enum class HelpRequest { Context, Search, HelpOnHelp };

class HelpSeam {
public:
    using Handler = std::function<void(HelpRequest request, int context)>;

    static void showContext(int context);   // 0 shows the contents
    static void showSearch();               // the search page with an empty query
    static void showHelpOnHelp();           // how to use the help window

    static void setHandler(Handler handler); // nullptr removes it
};

} // namespace quorvane::platform
