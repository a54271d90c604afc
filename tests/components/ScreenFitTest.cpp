// Windows kept on the screen they open on: a stored placement for a larger screen, a
// window centred over another near the screen's edge, a window larger than the screen.

#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

QRect area()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

struct FitCase {
    const char* label;
    QRect placed;    // relative to the screen's free area: x, y from its left and top edges
    bool shown;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c)
{
    return out << c.label;
}

const FitCase kCases[] = {
    {"Inside", {50, 60, 300, 200}, true},
    {"PastTheRightEdge", {-1, 40, 300, 200}, true},      // x -1: starts 100 pixels before the right edge
    {"PastTheBottom", {40, -1, 300, 200}, true},        // y -1: starts 100 pixels above the bottom
    {"AboveAndLeft", {-2, -2, 300, 200}, true},         // -2: far to the left and above
    {"LargerThanTheScreen", {0, 0, 5000, 4000}, true},
    {"PlacedBeforeShown", {-1, -1, 300, 200}, false},
};

QRect placedOnScreen(const QRect& p)
{
    const QRect a = area();
    const auto coordinate = [](int v, int start, int end) {
        if (v == -1)
            return end - 100;
        if (v == -2)
            return start - 400;
        return start + v;
    };
    return {coordinate(p.x(), a.left(), a.right()), coordinate(p.y(), a.top(), a.bottom()), p.width(), p.height()};
}

class KeepOnScreenTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(KeepOnScreenTest, TheWholeWindowIsOnItsScreen)
{
    const FitCase& c = GetParam();
    QWidget window;
    window.setGeometry(placedOnScreen(c.placed));   // as a stored placement would
    if (c.shown)
        window.show();
    KeepOnScreen(&window);
    const QRect now = window.geometry();
    EXPECT_TRUE(area().contains(now)) << now.x() << "," << now.y() << " " << now.width() << "x" << now.height();
    if (c.placed.width() < area().width() && c.placed.height() < area().height()) {
        EXPECT_EQ(now.size(), c.placed.size()) << "a window that fits keeps its size";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KeepOnScreenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.label); });

TEST(CentreOverTest, AWindowOverAnotherNearTheEdgeStaysOnTheScreen)
{
    const QRect a = area();
    QWidget owner;
    owner.setGeometry(a.right() - 200, a.bottom() - 150, 300, 200);   // partly past the corner
    owner.show();
    QWidget window;
    window.resize(640, 480);
    CentreOver(&window, &owner);
    EXPECT_TRUE(a.contains(window.geometry()));
    QWidget middle;
    middle.setGeometry(a.center().x() - 100, a.center().y() - 100, 200, 200);
    middle.show();
    CentreOver(&window, &middle);
    EXPECT_LE((window.frameGeometry().center() - middle.frameGeometry().center()).manhattanLength(), 40);
}

TEST(KeepOnScreenTest, AWindowNothingHasPlacedIsLeftToTheWindowManager)
{
    QWidget window;
    window.resize(300, 200);
    KeepOnScreen(&window);
    EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));
    window.resize(8000, 6000);
    KeepOnScreen(&window);
    EXPECT_LE(window.width(), area().width());
    EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));
}

} // namespace
} // namespace quorvane
