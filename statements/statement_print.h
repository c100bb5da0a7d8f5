#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct CompanyInfo;

// The printed party statement: the ledger a window shows, laid out on one
// A4 landscape page from plain values.
namespace StatementPrint {

struct Printout {
    QString title;        // "Customer Account Statement"
    QString partyCaption; // "Customer", printed "Customer:"
    QString party;        // whose ledger it is
    QDate from;
    QDate to;
    QList<QStringList> rows; // six cell texts each: date, type, reference, debit, credit, balance
    QStringList totals;      // total debit, total credit, balance
};

// A balance prints red while its text reads as a number above 0, green
// otherwise (0, negative, empty or no number).
bool balanceDue(const QString &balanceText);

// The whole page. Logos are tags from PrintFrame::logoImageTag (empty leaves
// the cell empty); every text is escaped.
QString pageHtml(const Printout &printout, const CompanyInfo &company, const QString &leftLogo,
                 const QString &rightLogo);

} // namespace StatementPrint
