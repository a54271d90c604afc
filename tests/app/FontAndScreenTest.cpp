// At the desktop's font, and at one a third larger, a first start shows whole dates, times
// and sizes of a gigabyte; the text window opens whole on the screen, wherever the main
// window is.

#include "MainWindowFixture.h"

#include "TextViewer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

namespace quorvane::test {
namespace {

class FontScale : public MainWindowTest, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_saved = QApplication::font();
        QFont font = m_saved;
        font.setPointSizeF(m_saved.pointSizeF() * GetParam());
        QApplication::setFont(font);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        QApplication::setFont(m_saved);
    }

private:
    QFont m_saved;
};

TEST_P(FontScale, DefaultColumnsHoldTheirWidestTexts)
{
    TMainFormFm& w = open();
    const QFontMetrics font = w.ListView->fontMetrics();
    const int64_t seconds = int64_t(46000) * 86400 + 13 * 3600 + 45 * 60 + 59;   // a December afternoon
    const std::pair<int, QString> widest[] = {
        {lcDate, TEntryListModel::dateText(seconds)},
        {lcTime, TEntryListModel::timeText(seconds)},
        {lcSize, TMainFormFm::NumberForm(1073741824)},
        {lcPacked, TMainFormFm::NumberForm(1073741824)},
        {lcRatio, QStringLiteral("100")},
    };
    for (const auto& [column, text] : widest)
        EXPECT_GE(w.ListView->horizontalHeader()->sectionSize(column), font.horizontalAdvance(text) + 8)
            << column << " " << text.toStdString();
    // And the window is wide enough for them and the Path column.
    int columns = 0;
    for (int c = 0; c < lcPath; ++c)
        columns += w.ListView->horizontalHeader()->sectionSize(c);
    EXPECT_GT(w.width(), columns);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontScale, ::testing::Values(1.0, 4.0 / 3.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::string(info.param > 1.0 ? "AThirdLarger" : "Desktop");
                         });

TEST_F(MainWindowTest, TheTextWindowOpensWholeOnTheScreen)
{
    TMainFormFm& w = open();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint corner : {area.topLeft(), QPoint(area.right() - 200, area.bottom() - 150)}) {
        w.setGeometry(QRect(corner, QSize(500, 335)));
        w.show();
        writeFile(dir / "notes.txt", "some text\n");
        TTextViewer* viewer = TTextViewer::showFile(&w, qstr(dir / "notes.txt"));
        EXPECT_TRUE(area.contains(viewer->geometry()))
            << viewer->x() << "," << viewer->y() << " " << viewer->width() << "x" << viewer->height();
        delete viewer;
    }
}

} // namespace
} // namespace quorvane::test
