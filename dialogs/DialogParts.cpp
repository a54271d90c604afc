/*
 * Helpers for building dialogs: a character limit for edits, SVG pictures as labels, and centring
 * before a window opens.
 */
#include "DialogParts.h"

#include "Funcs.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>
#include <QValidator>
#include <QWidget>

// Resources of a static library must be registered by hand, outside any namespace.
static void initDialogResources()
{
    Q_INIT_RESOURCE(configuration);
}

namespace quorvane {

namespace {

class CharacterLimit : public QValidator {
public:
    CharacterLimit(int characters, QObject* parent) : QValidator(parent), m_characters(characters) {}

    // Cuts the text in place and still answers Acceptable, so the edit takes the shortened text
    // instead of refusing the input. The cursor is pulled back to the new end, counted in UTF-16
    // units as the edit does.
    State validate(QString& input, int& pos) const override
    {
        if (TextLength(input) > m_characters) {
            input = TextLeft(input, m_characters);
            pos = qMin(pos, int(input.size()));
        }
        return Acceptable;
    }

private:
    int m_characters;
};

} // namespace

void LimitCharacters(QLineEdit* edit, int characters)
{
    // The edit does not own its validator; as its child, the validator is deleted with it.
    edit->setValidator(new CharacterLimit(characters, edit));
}

QLabel* DialogPicture(const QString& resource)
{
    initDialogResources();
    constexpr int size = 32;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Drawn in device pixels: at a ratio of 1.5 the image is 48 by 48, and the ratio set on the
    // pixmap brings it back to 32 on screen.
    QImage image(QSize(size, size) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    // Has no parent yet: the caller owns it until a layout or parent takes it.
    auto* label = new QLabel;
    label->setPixmap(pixmap);
    label->setFixedSize(size, size);
    return label;
}

void CentreOnScreen(QWidget* window)
{
    const QWidget* parent = window->parentWidget();
    // screenAt gives null when the cursor is on no screen; the primary screen then stands in.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->adjustSize();   // the size it will open with
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // move() places the frame's corner, not the inner area's, so the frame rectangle is what was
    // centred.
    window->move(frame.topLeft());
}

} // namespace quorvane
