#pragma once

#include <QString>
#include <QStringList>

// The text of a PDF as pdftotext reads it, white space simplified; empty when
// it cannot be read.
QString pdfText(const QString &path);
// The lines of a PDF as `pdftotext -layout` lays them out, so that texts
// printed side by side share a line and texts printed one below the other
// do not; empty when it cannot be read.
QStringList pdfLayoutLines(const QString &path);
// The pages of a PDF as pdftotext reads them (it ends each page with a form
// feed), each with its white space simplified; empty when it cannot be read.
QStringList pdfPages(const QString &path);
