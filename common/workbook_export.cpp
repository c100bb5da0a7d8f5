/*
 * Runs the export sequence every window shares: refuse when there is no data, ask for a path, let
 * the caller's `build` fill a fresh in-memory Workbook, save it, then report and open the file.
 * `build` runs only after a path is chosen, so a cancelled dialog or an empty view builds nothing.
 */
#include "common/workbook_export.h"

#include "common/desktop.h"
#include "common/prompt.h"
#include "common/typednumber.h"
#include "common/workbook.h"

#include <QFileInfo>

bool exportWorkbook(QWidget *parent, bool hasData, const WorkbookExportTexts &texts,
                    const std::function<void(Workbook &)> &build)
{
    if (!hasData) {
        Prompt::warning(parent, QStringLiteral("Export"), texts.emptyText);
        return false;
    }
    QString path = Prompt::getSaveFileName(parent, QStringLiteral("Save Excel"), texts.startPath,
                                           QStringLiteral("Excel Files (*.xlsx)"));
    if (path.isEmpty())
        return false;
    // As the Windows dialog does: a name typed without a suffix gets the filter's.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    Workbook book;
    build(book);
    if (!book.saveAs(path)) {
        Prompt::warning(parent, QStringLiteral("Error"), QStringLiteral("Failed to save Excel file."));
        return false;
    }
    Prompt::information(parent, QStringLiteral("Exported"), texts.savedText + path);
    Desktop::openWritten(parent, path);
    return true;
}

namespace SheetValue {
double number(const QString &text) { return TypedNumber::orZero(text); }

int integer(const QString &text)
{
    bool ok = false;
    // Trimmed first, so " 12 " reads as 12; text such as "12.5" or "1,000" fails toInt and gives
    // 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}
} // namespace SheetValue
