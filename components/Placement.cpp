/*
 * Turns a window's geometry and state into one line of an INI file and back. Saving goes through
 * recordOf and formatLine to the file; restoring reads the line, splits it with parseLine, checks
 * it with applicable and hands it to applyTo. PlacementStored follows the restoring path up to
 * that check, so the two agree on what counts as stored. With no owner or an empty IniFileName,
 * saving, restoring and the query stop before the file is opened.
 */
#include "Placement.h"

#include "Funcs.h"
#include "IniFile.h"

#include <QWidget>

namespace quorvane {

namespace {
const QString kScreens = QStringLiteral("Screens");
constexpr int kLineLimit = 40;
}

TPlacement::TPlacement(QWidget* owner) : QObject(owner), m_owner(owner)
{
    IniFileName = QStringLiteral("REROVE.INI");
    // Taken once: an object name given to the owner later does not reach Entry.
    Entry = owner ? owner->objectName() : QString();
}

QString TPlacement::formatLine(const TPlacementRecord& r)
{
    const int fields[] = {r.flags, r.showCmd, r.minX, r.minY, r.maxX, r.maxY, r.left, r.top, r.right, r.bottom};
    QStringList parts;
    for (int f : fields)
        parts << IntToText(f);
    // Written whole: cutting at 40 characters would drop the last coordinates.
    return parts.join(QLatin1Char(','));
}

TPlacementRecord TPlacement::parseLine(const QString& line)
{
    const bool longLine = TextLength(line) > kLineLimit;
    // A long line lifts both limits together. Ten numbers of five digits and nine commas make 59
    // characters, over the 40, so neither the rest nor the tenth number is cut.
    const int restLimit = longLine ? TextLength(line) : kLineLimit;
    const int lastLimit = longLine ? TextLength(line) : 10;
    int values[10] = {};
    int cursor = 0;   // characters consumed so far
    for (int i = 0; i < 9; ++i) {
        const QString rest = TextCopy(line, cursor + 1, restLimit);
        const int comma = TextPos(rest, QStringLiteral(","));
        QString field;
        if (comma > 0) {
            field = TextCopy(rest, 1, comma - 1);
            // Steps over the comma too: in "2,3,..." the first comma is at 2, the field is "2" and
            // the next copy starts at character 3.
            cursor += comma;
        }
        values[i] = TextToInt(field);
    }
    values[9] = TextToInt(TextCopy(TextCopy(line, cursor + 1, restLimit), 1, lastLimit));
    TPlacementRecord r;
    r.flags = values[0];
    r.showCmd = values[1];
    r.minX = values[2];
    r.minY = values[3];
    r.maxX = values[4];
    r.maxY = values[5];
    r.left = values[6];
    r.top = values[7];
    r.right = values[8];
    r.bottom = values[9];
    return r;
}

bool TPlacement::applicable(const QString& line, const TPlacementRecord& record)
{
    return !line.isEmpty() && record.right > record.left;
}

TPlacementRecord TPlacement::recordOf(const QWidget* window)
{
    // The minimized and maximized positions keep the record's -1; applyTo does not use them.
    TPlacementRecord r;
    const Qt::WindowStates state = window->windowState();
    // Tested first because a window can be minimized and maximized at once; flags then carries the
    // maximized half. Full screen is stored as 3 and so comes back maximized.
    if (state & Qt::WindowMinimized) {
        r.showCmd = 2;
        if (state & Qt::WindowMaximized)
            r.flags = 2;   // comes back maximized
    } else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        r.showCmd = 3;
    }
    const QRect normal = (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
                             ? window->normalGeometry()
                             : window->geometry();
    r.left = normal.left();
    r.top = normal.top();
    // Not QRect::right(), which is one less: left 100 and width 640 store 740, and applyTo gets
    // 740 - 100 = 640 back.
    r.right = normal.left() + normal.width();
    r.bottom = normal.top() + normal.height();
    return r;
}

void TPlacement::applyTo(QWidget* window, const TPlacementRecord& r)
{
    // The rectangle goes in before the state, so that a maximized window has it to return to.
    // applicable checks the width alone, hence the clamp on the height.
    window->setGeometry(r.left, r.top, r.right - r.left, qMax(0, r.bottom - r.top));
    switch (r.showCmd) {
    case 2:
        window->setWindowState(r.flags & 2 ? (Qt::WindowMinimized | Qt::WindowMaximized) : Qt::WindowMinimized);
        break;
    case 3: window->setWindowState(Qt::WindowMaximized); break;
    // Any other number, such as the 0 read from a broken field, shows the window normally.
    default: window->setWindowState(Qt::WindowNoState); break;
    }
}

void TPlacement::SavePlacement()
{
    if (IniFileName.isEmpty() || !m_owner)
        return;
    TIniFile(IniFileName).WriteString(kScreens, Entry, formatLine(recordOf(m_owner)));
}

bool TPlacement::PlacementStored() const
{
    if (IniFileName.isEmpty() || !m_owner)
        return false;
    const QString line = TIniFile(IniFileName).ReadString(kScreens, Entry, {});
    return applicable(line, parseLine(line));
}

void TPlacement::RestorePlacement()
{
    if (IniFileName.isEmpty() || !m_owner)
        return;
    const QString line = TIniFile(IniFileName).ReadString(kScreens, Entry, {});
    const TPlacementRecord record = parseLine(line);
    if (applicable(line, record))
        applyTo(m_owner, record);
}

} // namespace quorvane
