#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every printout: the page is written to a fixed HTML file in the program
// folder, turned into a PDF of a fixed name by wkhtmltopdf and opened with the
// desktop's viewer. Each kind of document has one file pair, so a print
// overwrites the previous one of its kind.
class HtmlPdfPrinter {
public:
    struct Request {
        QString html;          // the whole page
        QString htmlFileName;  // e.g. "temp_invoice.html", in the program folder
        QString pdfFileName;   // e.g. "invoice.pdf", in the program folder
        QString pageSize = QStringLiteral("A4");
        QString orientation;   // "Landscape", "Portrait", or empty for none
        QString margin = QStringLiteral("10mm");  // all four margins
        QWidget *parent = nullptr;                // failures are shown over it
        QString errorTitle = QStringLiteral("Print Error");
    };

    // Writes, converts and opens. On failure warns under the error title with
    // the converter's standard error and keeps the HTML file. Blocks until the
    // converter ends or the wait runs out (then it is killed).
    static bool print(const Request &request);

    // The converter's arguments for the given paths, in their fixed order.
    static QStringList arguments(const Request &request, const QString &htmlPath,
                                 const QString &pdfPath);
    // wkhtmltopdf in the program folder, else on PATH; empty when there is none.
    static QString converterPath();

    // Longest wait for the converter, 30000 ms; tests shorten it.
    static int waitMs();
    static void setWaitMs(int ms); // 0 or less restores the default
};
