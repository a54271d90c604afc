/*
 * Turns result codes and skip reasons into translated sentences. resultMessage lets
 * engine::describeResult decide whether a code has anything to tell, then picks its own wording by
 * code and puts the translated verb in place of %1; skipReasonMessage looks its text up in a
 * table. The English literals are also the translation keys: QT_TRANSLATE_NOOP marks them for
 * extraction, and translate looks them up at run time.
 */
#include "ResultTexts.h"

#include "ResultCodes.h"

#include <QCoreApplication>

#include <iterator>

namespace quorvane {

namespace {

// Must match the context written in the QT_TRANSLATE_NOOP literals; with another context the
// lookup finds nothing and the English text is shown.
constexpr const char* kContext = "ResultTexts";

// The verbs the window's operations are reported with, so that translations can take them.
[[maybe_unused]] constexpr const char* kVerbs[] = {
    QT_TRANSLATE_NOOP("ResultTexts", "adding"),
    QT_TRANSLATE_NOOP("ResultTexts", "deleting"),
    QT_TRANSLATE_NOOP("ResultTexts", "extracting"),
    QT_TRANSLATE_NOOP("ResultTexts", "updating"),
    QT_TRANSLATE_NOOP("ResultTexts", "updating zip date"),
    QT_TRANSLATE_NOOP("ResultTexts", "testing"),
    QT_TRANSLATE_NOOP("ResultTexts", "fixing"),
    QT_TRANSLATE_NOOP("ResultTexts", "reading"),
};

// Expects a source marked with QT_TRANSLATE_NOOP. Without a translation it returns the source
// itself, and a %1 stays in place for the caller's arg().
QString text(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

} // namespace

QString resultMessage(int code, const QString& verb)
{
    // Only whether the message is empty counts here; its wording is not shown.
    const engine::ResultReport report = engine::describeResult(code, verb.toStdString());
    if (report.message.empty())
        return {};
    // The verb comes in English and serves as its own key, so a new verb needs a line in kVerbs to
    // be translatable. With code 150 and "adding", untranslated, the result is "Disk full while
    // adding."
    const QString shownVerb = QCoreApplication::translate(kContext, verb.toUtf8().constData());
    switch (code) {
    case 40: return text(QT_TRANSLATE_NOOP("ResultTexts", "Some files were skipped while %1.")).arg(shownVerb);
    case 100: return text(QT_TRANSLATE_NOOP("ResultTexts", "Could not find the archive file."));
    case 110:
    case 160:
        return text(QT_TRANSLATE_NOOP("ResultTexts", "The archive file is corrupted. Try using the Fix option on it."));
    case 120: return text(QT_TRANSLATE_NOOP("ResultTexts", "Ran out of memory while %1.")).arg(shownVerb);
    case 150: return text(QT_TRANSLATE_NOOP("ResultTexts", "Disk full while %1.")).arg(shownVerb);
    case 180:
        return text(QT_TRANSLATE_NOOP("ResultTexts", "Another application is currently performing a similar task. "
                                                     "Wait until the other application has completed its operation."));
    case 190: return text(QT_TRANSLATE_NOOP("ResultTexts", "The %1 operation was aborted.")).arg(shownVerb);
    case 200: return text(QT_TRANSLATE_NOOP("ResultTexts", "Test failed - Errors in the archive."));
    case 210: return text(QT_TRANSLATE_NOOP("ResultTexts", "No files ended up being tested in the archive."));
    case 240:
        return text(
            QT_TRANSLATE_NOOP("ResultTexts", "The compression or the decompression library could not be found."));
    case 280: return text(QT_TRANSLATE_NOOP("ResultTexts", "Problem with the temporary file."));
    case 350: return text(QT_TRANSLATE_NOOP("ResultTexts", "Attempt to remove parent directory."));
    case 370: return text(QT_TRANSLATE_NOOP("ResultTexts", "Names repeated in archive after discarding pathnames."));
    case 380:
        return text(QT_TRANSLATE_NOOP("ResultTexts", "Could not update the Zip archive date. Archive only contains "
                                                     "directories or is empty."));
    case 400:
        return text(QT_TRANSLATE_NOOP("ResultTexts", "Could not access the Zip file or one of the files to process."));
    case 410:
        return text(QT_TRANSLATE_NOOP("ResultTexts",
                                      "Attempt to work with a multiple-disk Zip archive, but not in multidisk mode."));
    // Reached by codes that describeResult has a message for but that have no wording of their own
    // above.
    default:
        return text(QT_TRANSLATE_NOOP("ResultTexts", "An error occured while %1 the specified files.")).arg(shownVerb);
    }
}

QString skipReasonMessage(unsigned reason)
{
    // The position in the table is the reason number, counted from 0: reason 2 gives the CRC text.
    // Inserting or reordering lines would attach texts to the wrong reasons.
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("ResultTexts", "file not found."),
        QT_TRANSLATE_NOOP("ResultTexts", "unknown compression."),
        QT_TRANSLATE_NOOP("ResultTexts", "CRC does not check out."),
        QT_TRANSLATE_NOOP("ResultTexts", "file is already up to date."),
        QT_TRANSLATE_NOOP("ResultTexts", "unable to open file."),
        QT_TRANSLATE_NOOP("ResultTexts", "invalid or no password to decrypt file."),
        QT_TRANSLATE_NOOP("ResultTexts", "file's compressed data is corrupted."),
        QT_TRANSLATE_NOOP("ResultTexts", "its name or link leads outside the extraction folder."),
        QT_TRANSLATE_NOOP("ResultTexts", "its path has too many folders or is too long."),
        QT_TRANSLATE_NOOP("ResultTexts", "its LZMA dictionary is larger than the 256 MiB the engine allows."),
        QT_TRANSLATE_NOOP("ResultTexts", "exists, kept"),
        QT_TRANSLATE_NOOP("ResultTexts", "another entry was extracted to the same file; this one is left out."),
    };
    // There are 12 texts, so 0 to 11 are valid and 12 or more gives an empty string. As reason is
    // unsigned, a negative number passed in becomes a huge one and ends up there too.
    return reason < std::size(texts) ? text(texts[reason]) : QString();
}

} // namespace quorvane
