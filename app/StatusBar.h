#pragma once
// The status bar along the bottom of the main window: 19 pixels high (more for a larger
// font), two sunken panels side by side. The first holds the status text; the window
// lays its progress bar over the second. A third panel, the overall panel, shows how
// far a whole operation has come and, once it has ended, what it did; while it holds
// text it takes its room from the right end of the first.

#include <QFrame>
#include <QString>

class QLabel;

namespace quorvane {

class TStatusBar : public QFrame {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    void setPanelText(const QString& text);
    QString panelText() const;
    // Widths of the two panels; the second is followed by the rest of the bar.
    void setPanelWidths(int first, int second);
    int panelWidth(int index) const;

    // The overall panel's text (empty: the panel is not shown). `widthText` sizes the
    // panel (the widest text it will show while the operation runs), so that it does not
    // move with every count; empty sizes it to `text`, and the panel then gives the first
    // panel's text the room it needs (down to two fifths of the first panel's width). A
    // text too long for its room is shortened in the middle, and shown whole as the
    // panel's tooltip.
    void setOverallText(const QString& text, const QString& widthText = {});
    QString overallText() const { return m_overall; }
    QLabel* overallPanel() const { return m_overallPanel; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutPanels();

    QLabel* m_panels[2];
    int m_widths[2] = {260, 200};
    QLabel* m_overallPanel;
    QString m_overall;
    int m_overallWidth = 0;   // wanted width, before the room decides
    bool m_overallYields = false;   // gives the first panel's text its room
};

} // namespace quorvane
