/*
 * Draws toolbar buttons whose picture changes under the pointer, and makes the icons they show.
 * The enter, leave and enabled-change handlers report to setHot, which alone swaps the icon, and
 * then pass the event on to QToolButton. Pictures are rendered from SVG resources on each request,
 * and a grey one is computed from the coloured one.
 */
#include "SpeedButton.h"

#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <iterator>

// Resources of a static library must be registered by hand, outside any namespace.
static void initToolbarResources()
{
    Q_INIT_RESOURCE(toolbar);
}

namespace quorvane {

TSpeedButton::TSpeedButton(const QString& caption, const QString& hint, const QIcon& normal,
                           const QIcon& hot, QWidget* parent)
    : QToolButton(parent), m_normal(normal), m_hotIcon(hot)
{
    setText(caption);
    setStatusTip(hint);
    setToolTip(hint);
    setIcon(m_normal);
    setIconSize(QSize(32, 32));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

void TSpeedButton::enterEvent(QEnterEvent* e)
{
    setHot(isEnabled());
    QToolButton::enterEvent(e);
}

void TSpeedButton::leaveEvent(QEvent* e)
{
    setHot(false);
    QToolButton::leaveEvent(e);
}

void TSpeedButton::changeEvent(QEvent* e)
{
    // A button disabled under the pointer loses its coloured picture here, without waiting for a
    // leave event. Enabling it does not colour it; the next enter event does.
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        setHot(false);
    QToolButton::changeEvent(e);
}

void TSpeedButton::setHot(bool hot)
{
    if (hot == m_isHot)
        return;
    m_isHot = hot;
    setIcon(hot ? m_hotIcon : m_normal);
}

namespace {

// The position in this list is the index toolbarPicture takes, 0 to 8, and the word is the
// resource's file name, so order and spelling both matter.
const char* const kPictures[] = {"new", "open", "close", "add", "extract", "remove", "view", "configure", "abort"};

QImage renderSvg(const QString& resource, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show wherever the SVG paints nothing.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The grey image list is the coloured pictures with their colour taken out, so the
// two lists always match.
QImage greyed(QImage image)
{
    // The rendered image is premultiplied; without this conversion the grey of a half-transparent
    // edge would be worked out from colours already darkened by their alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Squeezes the range so that nothing overflows: black 0 becomes 40, white 255 becomes
            // 191 + 40 = 231. Alpha is kept, so the outline stays the same.
            const int g = qGray(line[x]) * 3 / 4 + 40;
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return image;
}

} // namespace

QIcon toolbarPicture(int index, bool coloured)
{
    initToolbarResources();
    // An index outside the list gives a null icon.
    if (index < 0 || index >= int(std::size(kPictures)))
        return {};
    const QImage image = renderSvg(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(kPictures[index])), 32);
    return QIcon(QPixmap::fromImage(coloured ? image : greyed(image)));
}

QIcon programIcon()
{
    initToolbarResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(renderSvg(QStringLiteral(":/toolbar/quorvane.svg"), size)));
    return icon;
}

} // namespace quorvane
