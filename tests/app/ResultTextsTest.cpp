// The window's table of the engine's messages says, in English, word for word what the
// engine says (the command line's texts), for every code and every operation's verb.

#include "ResultCodes.h"
#include "ResultTexts.h"

#include <QString>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(ResultTextsTest, EnglishTableIsTheEnginesWordForWord)
{
    const char* const verbs[] = {"adding",  "deleting", "extracting", "updating", "updating zip date",
                                 "testing", "fixing",   "reading",    "a verb the table lacks"};
    for (const char* verb : verbs) {
        for (int code = -1; code <= 600; ++code) {
            const std::string engine = engine::describeResult(code, verb).message;
            EXPECT_EQ(resultMessage(code, QString::fromLatin1(verb)).toStdString(), engine)
                << "code " << code << ", " << verb;
        }
    }
    for (unsigned reason = 0; reason < 12; ++reason)
        EXPECT_EQ(skipReasonMessage(reason).toStdString(), std::string(engine::skipReasonText(reason)))
            << "reason " << reason;
}

} // namespace
} // namespace quorvane
