// The window placement line: writing, reading back by the old rules, applying.

#include "IniFile.h"
#include "Placement.h"

#include "TestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The record is what parseLine must return, and applied is what applicable must then say. They are
// separate because a line can be read in full and still be refused.
struct LineCase {
    const char* line;
    TPlacementRecord record;
    bool applied;
};

class PlacementLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PlacementLineTest, ReadsByTheOldRules)
{
    const LineCase& c = GetParam();
    const QString line = QString::fromLatin1(c.line);
    const TPlacementRecord r = TPlacement::parseLine(line);
    // Both arrays follow the order of the numbers in the line, so the index plus one names the
    // field in a failure message. The two lists must be kept in the same order.
    const int got[] = {r.flags, r.showCmd, r.minX, r.minY, r.maxX, r.maxY, r.left, r.top, r.right, r.bottom};
    const TPlacementRecord& e = c.record;
    const int want[] = {e.flags, e.showCmd, e.minX, e.minY, e.maxX, e.maxY, e.left, e.top, e.right, e.bottom};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(got[i], want[i]) << "field " << i + 1 << " of \"" << c.line << "\"";
    EXPECT_EQ(TPlacement::applicable(line, r), c.applied) << c.line;
}

// The last four numbers are left, top, right and bottom, not a width and height. In every row that
// is applied, right is greater than left and bottom greater than top: the first row gives a window
// 504 wide and 373 high. The row of nine numbers is refused because its right edge reads as 0,
// below the left edge 211.
INSTANTIATE_TEST_SUITE_P(
    Lines, PlacementLineTest,
    ::testing::Values(
        LineCase{"0,1,-1,-1,-1,-1,211,107,715,480", {0, 1, -1, -1, -1, -1, 211, 107, 715, 480}, true},
        LineCase{"2,3,-1,-1,-8,-8,10,20,900,700", {2, 3, -1, -1, -8, -8, 10, 20, 900, 700}, true},
        // Nine numbers: the ninth field finds no comma and reads 0, the tenth takes the last number.
        LineCase{"0,1,-1,-1,-1,-1,211,107,715", {0, 1, -1, -1, -1, -1, 211, 107, 0, 715}, false},
        // Right equal to left: a zero-width window is not applied.
        LineCase{"0,1,-1,-1,-1,-1,100,100,100,300", {0, 1, -1, -1, -1, -1, 100, 100, 100, 300}, false},
        LineCase{"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        // Fields that are not numbers read by the lax conversion.
        LineCase{"x,1,-1,-1,-1,-1,5px,7,$10,20", {0, 1, -1, -1, -1, -1, 5, 7, 16, 20}, true},
        // The tenth field keeps only its first 10 characters.
        LineCase{"0,1,0,0,0,0,1,2,3,12345678901", {0, 1, 0, 0, 0, 0, 1, 2, 3, 1234567890}, true},
        // Right below left.
        LineCase{"0,1,-1,-1,-1,-1,500,0,400,300", {0, 1, -1, -1, -1, -1, 500, 0, 400, 300}, false},
        // Longer than 40 characters (large coordinates): written whole and read whole.
        LineCase{"2,2,-32000,-32000,-1,-1,1000,1000,2000,2000",
                 {2, 2, -32000, -32000, -1, -1, 1000, 1000, 2000, 2000}, true}));

TEST(PlacementTest, WritesTheTenNumbers)
{
    const TPlacementRecord r{0, 1, -1, -1, -1, -1, 211, 107, 715, 480};
    EXPECT_EQ(TPlacement::formatLine(r), QStringLiteral("0,1,-1,-1,-1,-1,211,107,715,480"));
    // This line is 43 characters long. Bottom is the last field, so it is the one a cut would
    // damage: at 40 characters it would read 2 instead of 2000.
    const TPlacementRecord big{2, 2, -32000, -32000, -1, -1, 1000, 1000, 2000, 2000};
    EXPECT_EQ(TPlacement::parseLine(TPlacement::formatLine(big)).bottom, 2000) << "nothing cut";
}

class PlacementStoreTest : public ::testing::Test {
protected:
    // Only the path is made here, not the file, so each test starts without stored placements.
    void SetUp() override { m_ini = (dir / "screens.ini").string(); }
    QString ini() const { return QString::fromStdString(m_ini); }
    TempDir dir;
    std::string m_ini;
};

TEST_F(PlacementStoreTest, DefaultsAndRoundTrip)
{
    QWidget window;
    // The name must be set before TPlacement is built, because Entry is expected to hold it
    // straight after construction.
    window.setObjectName(QStringLiteral("FrmBrowse"));
    TPlacement placement(&window);
    EXPECT_EQ(placement.IniFileName, QStringLiteral("REROVE.INI"));
    EXPECT_EQ(placement.Entry, QStringLiteral("FrmBrowse"));
    placement.IniFileName = ini();
    // The position and size are stored as edges: 30 + 300 gives 330 and 40 + 200 gives 240.
    // QRect::right() would give 329, one less.
    window.setGeometry(30, 40, 300, 200);
    placement.SavePlacement();
    EXPECT_EQ(TIniFile(ini()).ReadString(QStringLiteral("Screens"), QStringLiteral("FrmBrowse"), {}),
              QStringLiteral("0,1,-1,-1,-1,-1,30,40,330,240"));

    // This window has no object name, so Entry is set by hand to find the line saved by the first
    // one.
    QWidget second;
    TPlacement restore(&second);
    restore.IniFileName = ini();
    restore.Entry = QStringLiteral("FrmBrowse");
    restore.RestorePlacement();
    EXPECT_EQ(second.geometry(), QRect(30, 40, 300, 200));
}

TEST_F(PlacementStoreTest, MissingOrUnusableLinesChangeNothing)
{
    // Left and right are both 5, so the line is found but describes a window without width.
    // "Absent" has no line at all. In both cases the geometry set beforehand must survive.
    TIniFile(ini()).WriteString(QStringLiteral("Screens"), QStringLiteral("Bad"), QStringLiteral("0,1,-1,-1,-1,-1,5,5,5,9"));
    for (const char* entry : {"Absent", "Bad"}) {
        QWidget window;
        window.setGeometry(10, 10, 120, 90);
        TPlacement placement(&window);
        placement.IniFileName = ini();
        placement.Entry = QString::fromLatin1(entry);
        placement.RestorePlacement();
        EXPECT_EQ(window.geometry(), QRect(10, 10, 120, 90)) << entry;
    }
}

TEST_F(PlacementStoreTest, AnEmptyFileNameDoesNothing)
{
    QWidget window;
    TPlacement placement(&window);
    // Cleared after construction, since the constructor fills in a default name.
    placement.IniFileName.clear();
    placement.SavePlacement();
    placement.RestorePlacement();
    EXPECT_FALSE(fs::exists(dir / "REROVE.INI"));
}

TEST_F(PlacementStoreTest, MaximizedWindowComesBackMaximized)
{
    QWidget window;
    // The window gets its normal geometry and is shown before it is maximized, so there is a
    // normal rectangle to save. The line must then hold 3 as its second number, yet end with the
    // normal edges: 20 + 200 = 220 and 30 + 100 = 130. The numbers between are not compared.
    window.setGeometry(20, 30, 200, 100);
    window.show();
    window.setWindowState(Qt::WindowMaximized);
    TPlacement placement(&window);
    placement.IniFileName = ini();
    placement.Entry = QStringLiteral("Main");
    placement.SavePlacement();
    const QString line = TIniFile(ini()).ReadString(QStringLiteral("Screens"), QStringLiteral("Main"), {});
    EXPECT_TRUE(line.startsWith(QStringLiteral("0,3,"))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(",20,30,220,130"))) << line.toStdString();

    QWidget again;
    TPlacement restore(&again);
    restore.IniFileName = ini();
    restore.Entry = QStringLiteral("Main");
    again.show();
    restore.RestorePlacement();
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    // Leaving the maximized state shows that the stored rectangle was restored as the normal
    // geometry, and not just the state.
    again.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(again.geometry(), QRect(20, 30, 200, 100));
}

} // namespace
