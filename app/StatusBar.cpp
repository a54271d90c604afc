/*
 * Lays out the status bar's panels by hand from stored widths. The setters for the widths and the
 * overall text record their values and then call layoutPanels, the one place where geometry,
 * visibility and the shortened overall text are decided. A resize runs it again, and so does a new
 * status text when the overall panel's width depends on it.
 */
#include "StatusBar.h"

#include <QLabel>

namespace quorvane {

TStatusBar::TStatusBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    // 19 pixels at the 8-point font the arrangement was made for; a larger font needs
    // more to show its text whole.
    setFixedHeight(qMax(19, fontMetrics().height() + 6));
    for (QLabel*& panel : m_panels) {
        panel = new QLabel(this);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setIndent(2);
    }
    m_panels[0]->setObjectName(QStringLiteral("StatusPanel0"));
    m_panels[1]->setObjectName(QStringLiteral("StatusPanel1"));
    m_overallPanel = new QLabel(this);
    m_overallPanel->setObjectName(QStringLiteral("StatusPanelOverall"));
    m_overallPanel->setFrameShape(QFrame::Panel);
    m_overallPanel->setFrameShadow(QFrame::Sunken);
    m_overallPanel->setTextFormat(Qt::PlainText);
    m_overallPanel->setIndent(2);
    m_overallPanel->hide();
    // Needs all three labels to exist; until setPanelWidths is called it works with the default
    // widths.
    layoutPanels();
}

void TStatusBar::setPanelText(const QString& text)
{
    m_panels[0]->setText(text);
    // Only a yielding overall panel is sized by the status text, so otherwise no new layout is
    // needed.
    if (m_overallYields && !m_overall.isEmpty())
        layoutPanels();
}

QString TStatusBar::panelText() const
{
    return m_panels[0]->text();
}

void TStatusBar::setPanelWidths(int first, int second)
{
    m_widths[0] = first;
    m_widths[1] = second;
    layoutPanels();
}

// The width as set, not as drawn: the label is 2 pixels narrower, and the first also gives up the
// overall panel's part. Any other index gives 0.
int TStatusBar::panelWidth(int index) const
{
    return (index == 0 || index == 1) ? m_widths[index] : 0;
}

void TStatusBar::setOverallText(const QString& text, const QString& widthText)
{
    m_overall = text;
    m_overallYields = widthText.isEmpty();
    const QString sizing = widthText.isEmpty() ? text : widthText;
    // Empty text wants no width, so the layout hides the panel and the first one gets its room
    // back.
    m_overallWidth = text.isEmpty() ? 0 : m_overallPanel->fontMetrics().horizontalAdvance(sizing) + 14;
    layoutPanels();
}

void TStatusBar::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    layoutPanels();
}

void TStatusBar::layoutPanels()
{
    // The overall panel takes at most three fifths of the first panel's room; a line on
    // what was done leaves the status text (the summary) what it needs.
    int overall = m_overall.isEmpty() ? 0 : qMin(m_overallWidth, m_widths[0] * 3 / 5);
    // With a first panel of 260, a wanted width of 200 is first cut to 156. A status text needing
    // 116 then leaves 144; one needing 216 would leave 44, but the panel keeps its two fifths,
    // 104.
    if (overall > 0 && m_overallYields) {
        const int status = m_panels[0]->fontMetrics().horizontalAdvance(m_panels[0]->text()) + 16;
        overall = qMin(overall, qMax(m_widths[0] * 2 / 5, m_widths[0] - status));
    }
    m_panels[0]->setGeometry(0, 2, m_widths[0] - overall - 2, height() - 2);
    m_panels[1]->setGeometry(m_widths[0], 2, m_widths[1] - 2, height() - 2);
    m_overallPanel->setVisible(overall > 0);
    if (overall > 0) {
        m_overallPanel->setGeometry(m_widths[0] - overall, 2, overall - 2, height() - 2);
        // Read after setGeometry, since the room for the text follows from the new width.
        const int room = m_overallPanel->contentsRect().width() - 2 * m_overallPanel->indent();
        const QString shown = m_overallPanel->fontMetrics().elidedText(m_overall, Qt::ElideMiddle, room);
        m_overallPanel->setText(shown);
        // The tooltip is cleared again when the text fits, so none is left from a longer one.
        m_overallPanel->setToolTip(shown == m_overall ? QString() : m_overall);
    }
}

} // namespace quorvane
