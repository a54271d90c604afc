// The about box: its texts, its one button and how it closes.

#include "FrmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

// Builds the about box directly and checks its texts and window flags without showing it, then
// shows it and closes it from the keyboard. The closing test runs once each for Enter, Esc and
// Space and expects the same result from all three. Each test has a TFrmAbout of its own, so
// nothing carries over between them.
TEST(FrmAbout, ShowsTheProgramsNameVersionAndMaker)
{
    TFrmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quorvane"));
    EXPECT_EQ(about.Label2->text(), QStringLiteral("Quorvane Compression Utility"));
    EXPECT_EQ(about.Label3->text(), QStringLiteral("Version 2.0"));
    EXPECT_TRUE(about.MakerLabel->text().contains(QStringLiteral("Quorvane project")));
    EXPECT_TRUE(about.LicenceLabel->text().contains(QStringLiteral("GNU General Public License")));
    EXPECT_EQ(about.Button1->text(), QStringLiteral("OK"));
    EXPECT_TRUE(about.Button1->isDefault());
}

TEST(FrmAbout, HasAFixedSizeAndOnlyACloseBox)
{
    TFrmAbout about;
    // Equal smallest and largest sizes leave the user nothing to resize.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(about.windowFlags() & Qt::WindowCloseButtonHint);
}

struct CloseKey {
    const char* name;
    Qt::Key key;
};

class FrmAboutKeys : public ::testing::TestWithParam<CloseKey> {};

TEST_P(FrmAboutKeys, EnterAndEscCloseItWithOk)
{
    TFrmAbout about;
    about.show();
    about.activateWindow();
    // Qt reports a focus widget only once the window is active, so the checks and the key press
    // below have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    EXPECT_EQ(QApplication::focusWidget(), about.Button1) << "OK has the focus when the box opens";
    QTest::keyClick(QApplication::focusWidget(), GetParam().key);
    EXPECT_FALSE(about.isVisible());
    // A plain QDialog answers Esc with Rejected; this box has to report Accepted for that key too.
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Keys, FrmAboutKeys,
                         ::testing::Values(CloseKey{"Enter", Qt::Key_Return}, CloseKey{"Esc", Qt::Key_Escape},
                                           CloseKey{"Space", Qt::Key_Space}),
                         [](const ::testing::TestParamInfo<CloseKey>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane::test
