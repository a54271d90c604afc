/*
 * Routes each help request to one process-wide handler, passing 0 where the request has no context
 * number.
 */
#include "HelpSeam.h"

#include <utility>

namespace quorvane::platform {

namespace {
HelpSeam::Handler& handler() {
    static HelpSeam::Handler current;
    return current;
}
} // namespace

void HelpSeam::showContext(int context) {
    // An empty std::function throws when called, hence the test first.
    if (handler()) handler()(HelpRequest::Context, context);
}

void HelpSeam::showSearch() {
    if (handler()) handler()(HelpRequest::Search, 0);
}

void HelpSeam::showHelpOnHelp() {
    if (handler()) handler()(HelpRequest::HelpOnHelp, 0);
}

void HelpSeam::setHandler(Handler newHandler) { handler() = std::move(newHandler); }

} // namespace quorvane::platform
