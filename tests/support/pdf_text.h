#pragma once

#include <QString>

// The text of a PDF as pdftotext reads it, white space simplified; empty when
// it cannot be read.
QString pdfText(const QString &path);
