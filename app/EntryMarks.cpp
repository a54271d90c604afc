#include "EntryMarks.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// Resources of a static library must be registered by hand, outside any namespace.
static void initEntryMarkResources()
{
    Q_INIT_RESOURCE(entrymarks);
}

namespace quorvane {

QIcon lockMark()
{
    initEntryMarkResources();
    QIcon icon;
    for (int size : {16, 32}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QSvgRenderer(QStringLiteral(":/entries/lock.svg")).render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace quorvane
