#pragma once
// A toolbar button with two pictures: a grey one normally and a coloured one while
// the mouse is over it, with its caption under the picture.

#include <QIcon>
#include <QToolButton>

namespace quorvane {

class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    TSpeedButton(const QString& caption, const QString& hint, const QIcon& normal, const QIcon& hot,
                 QWidget* parent = nullptr);

    bool hot() const { return m_isHot; }

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void setHot(bool hot);

    QIcon m_normal;
    QIcon m_hotIcon;
    bool m_isHot = false;
};

// The toolbar pictures: picture n of the nine, coloured (the highlighted image list)
// or grey (the normal one), 32 by 32 pixels.
QIcon toolbarPicture(int index, bool coloured);
// The program's icon.
QIcon programIcon();

} // namespace quorvane
