#include "StatusBar.h"

#include <QLabel>

namespace quorvane {

TStatusBar::TStatusBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setFixedHeight(19);
    for (QLabel*& panel : m_panels) {
        panel = new QLabel(this);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setIndent(2);
    }
    m_panels[0]->setObjectName(QStringLiteral("StatusPanel0"));
    m_panels[1]->setObjectName(QStringLiteral("StatusPanel1"));
    layoutPanels();
}

void TStatusBar::setPanelText(const QString& text)
{
    m_panels[0]->setText(text);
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

int TStatusBar::panelWidth(int index) const
{
    return (index == 0 || index == 1) ? m_widths[index] : 0;
}

void TStatusBar::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    layoutPanels();
}

void TStatusBar::layoutPanels()
{
    m_panels[0]->setGeometry(0, 2, m_widths[0] - 2, height() - 2);
    m_panels[1]->setGeometry(m_widths[0], 2, m_widths[1] - 2, height() - 2);
}

} // namespace quorvane
