#pragma once
// The status bar along the bottom of the main window: 19 pixels high, two sunken
// panels side by side. Only the first ever holds text; the window lays its
// progress bar over the second.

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

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutPanels();

    QLabel* m_panels[2];
    int m_widths[2] = {260, 200};
};

} // namespace quorvane
