#pragma once

#include <QString>
#include <functional>

class QWidget;
class Workbook;

// The texts of one workbook export.
struct WorkbookExportTexts {
    QString emptyText;   // the "Export" warning when there is nothing to export
    QString startPath;   // where the "Save Excel" dialog starts; empty for no name
    QString savedText;   // the "Exported" box: this text, then the path
};

// The frame every workbook export follows: warn when there is nothing to
// export, ask for the file ("Save Excel", cancel ends quietly), build the
// sheet, save it, report the path and open the file; a failed save says
// "Failed to save Excel file.". True when a file was written.
bool exportWorkbook(QWidget *parent, bool hasData, const WorkbookExportTexts &texts,
                    const std::function<void(Workbook &)> &build);

// Numbers read from a window's cell texts for a sheet (TypedNumber's rule);
// 0 when the text is no number.
namespace SheetValue {
double number(const QString &text);
int integer(const QString &text); // a 32-bit whole number, else 0
} // namespace SheetValue
