// Unix times to local date-times (the value the events carry) around a change of the
// zone's offset, in the orders an archive's entries may come in.

#include "ZipTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace quorvane::test {
namespace {

double expectedDateTime(int64_t unixSeconds)
{
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm local {};
    EXPECT_NE(localtime_r(&t, &local), nullptr);
    return 25569.0 + static_cast<double>(unixSeconds + local.tm_gmtoff) / 86400.0;
}

class ZoneForTest {
public:
    explicit ZoneForTest(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneForTest()
    {
        if (m_old.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_old.c_str(), 1);
        tzset();
    }

private:
    std::string m_old;
};

TEST(LocalTime, OffsetChangesAreFollowedWithinTheHourInAnyOrder)
{
    // Central European rules, written out so that no time zone database is needed, but
    // with changes at 02:17 and 03:41 local time: not on a whole hour of UTC (as Lord Howe
    // Island's are not). In 2021 they fall on 28 March and 31 October, within the sweeps.
    const ZoneForTest zone("XST-1XDT,M3.5.0/2:17,M10.5.0/3:41");
    std::vector<int64_t> times;
    for (const int64_t change : {int64_t{1616893200}, int64_t{1635642000}})
        for (int64_t t = change - 3 * 3600 - 1; t < change + 3 * 3600; t += 7 * 60 + 1)
            times.push_back(t);
    times.push_back(1616893200 + 17 * 60 - 1);   // the last second of winter time, and the first of summer time
    times.push_back(1616893200 + 17 * 60);
    std::vector<std::vector<int64_t>> orders{times, times, times};
    std::reverse(orders[1].begin(), orders[1].end());
    std::shuffle(orders[2].begin(), orders[2].end(), std::mt19937(7));
    for (const auto& order : orders)
        for (const int64_t t : order)
            EXPECT_DOUBLE_EQ(engine::unixTimeToDateTime(t), expectedDateTime(t)) << t;
}

TEST(LocalTime, TimesBeforeNineteenSeventyAndFarAhead)
{
    const ZoneForTest zone("CET-1CEST,M3.5.0,M10.5.0/3");
    for (const int64_t t : {int64_t{-1}, int64_t{-3600}, int64_t{-3601}, int64_t{-86400 * 365}, int64_t{0},
                            int64_t{4102444800}, int64_t{4102444800} + 3599})
        EXPECT_DOUBLE_EQ(engine::unixTimeToDateTime(t), expectedDateTime(t)) << t;
}

} // namespace
} // namespace quorvane::test
