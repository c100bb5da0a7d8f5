#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct CompanyInfo;

// Pieces of the printed page that every printout composes with its own
// details. Functions that take plain text escape it; those that take HTML
// say so and expect it escaped already.
namespace PrintFrame {
// Inline <img> of a logo file in the program folder, read afresh on every
// call; empty when the file cannot be read.
QString logoImageTag(const QString &fileName, int height);

// Page styles: the usual frame (col-header heads, footer-text closing line)
// and the tighter one of the purchase order (no col-header class).
QString standardStyle();
QString compactStyle();
// The usual frame with cells padded as given (the delivery challan's
// "3px 5px") and a "title" class for the header's title: 13pt bold, centred.
QString titledStyle(const QString &cellPadding);

// The whole page: one block per document, each but the last ending in a page
// break so that no empty sheet follows.
QString page(const QString &style, const QStringList &documentsHtml);

// "<b>name</b><br/>address<br/>GSTIN: gstin<br/>Ph: phone".
QString companyBlock(const CompanyInfo &info,
                     const QString &gstinLabel = QStringLiteral("GSTIN: "));

// Logo, middle cell, logo, inside a 2px frame. Logos are tags from
// logoImageTag (empty leaves the cell empty); middleHtml is HTML.
QString headerTable(const QString &leftLogo, const QString &middleHtml, const QString &rightLogo,
                    int spaceBelowPx = 8);
// The usual middle cell: the title in 13pt bold and one 8pt line under it.
QString titleCell(const QString &title, const QString &subtitle = QString());

// "<b>label:</b> value".
QString field(const QString &label, const QString &value);
// A bordered two-column block, one (left, right) HTML pair per row; rows
// after the first are ruled off from the one above.
QString partiesTable(const QList<QPair<QString, QString>> &rowsHtml, int leftWidthPercent,
                     int spaceBelowPx = 8);

// Empty rows that carry an item table's columns down to its fixed height.
// The first cell takes `firstCellStyle` when one is given.
QString fillerRows(int count, int columns, int heightPx, const QString &cellStyle,
                   const QString &firstCellStyle = QString());

// Captions side by side, each under a signature line.
QString signatureRow(const QStringList &captions, int spaceAbovePx = 30);

// The closing line: class footer-text, or styled inline for pages whose
// style has no such class.
QString closingLine(const QString &text, bool styledInline = false);
} // namespace PrintFrame
