#pragma once

#include <QString>

// Text that goes into a printed page. Names, addresses and numbers come from
// the database, the forms and web replies; the converter may read local
// files, so no such text may become markup.
namespace Html {
// & < > " ' as entities; everything else unchanged.
QString escape(const QString &text);
// A text of several lines (an address, the bank block): each line escaped,
// the lines joined with <br/>.
QString escapeLines(const QString &text);
} // namespace Html
