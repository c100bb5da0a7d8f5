#pragma once

#include "common/htmlpdfprinter.h"

#include <QDate>
#include <QList>
#include <QString>

struct CompanyInfo;
class QWidget;

// The A5 voucher of one payment: a customer receipt, a supplier payment
// voucher or a job-work payment voucher, first printed or reprinted. The
// pending-bill windows list the documents paid; the party statements print
// one line of date and mode for an on-account payment. Built from plain
// values, so that whoever records or reprints a payment prints the same page.
namespace Voucher {

enum class Kind {
    // Payments against pending documents.
    CustomerReceipt,
    SupplierPayment,
    OutsourcePayment,
    // On-account payments taken in the party statements.
    StatementReceipt,
    StatementPayment,
    StatementOutsourcePayment,
};

// The texts and files that set the kinds apart.
struct KindTexts {
    QString title;
    QString numberLabel;    // "Receipt No:" / "Voucher No:"
    QString partyLabel;     // "Received from:" / "Paid To:"
    bool referenceLine;     // the cheque or transfer reference under the mode
    QString firstHead;      // "Invoice No" / "Bill No" / "Date"
    QString secondHead;     // "Invoice Date" / "Bill Date" / "Mode"
    int secondHeadWidth;    // pixels; 0 leaves it to the table
    QString tdsLabel;
    QString netLabel;
    QString signatureCaption; // the left one; the right is always "Authorised Signatory"
    QString footer;
    QString htmlFileName;
    QString pdfFileName;
    QString errorTitle;       // a failed conversion is shown under it
};
KindTexts texts(Kind kind);

// One line of the amount table: a paid document's number and date, or an
// on-account payment's date and mode; texts already formatted.
struct Line {
    QString first;
    QString second;
    double amount = 0;
};

struct Content {
    Kind kind = Kind::SupplierPayment;
    QString number;    // the payment's voucher or receipt number
    QDate date;        // printed empty when invalid
    QString mode;
    QString reference; // printed "-" when empty, where the kind prints it
    QString party;
    QList<Line> lines; // printed in this order, numbered from 1
    // Three summary rows (Gross Amount, TDS, Net) or, with totalOnly, one
    // "Total" row carrying `total`.
    double gross = 0;
    double tds = 0;
    double net = 0;
    bool totalOnly = false;
    double total = 0;
    bool reprint = false;
};

// Two decimals, no grouping, a leading minus when negative.
QString amountText(double amount);

// The whole page. Logos are tags from PrintFrame::logoImageTag (empty leaves
// the cell empty); every text of the content and the company is escaped.
QString html(const Content &content, const CompanyInfo &company, const QString &leftLogo,
             const QString &rightLogo);

// The print of the content as it would go out now: the company profile and
// both logos read afresh, the kind's files, A5, no orientation, 10mm margins.
HtmlPdfPrinter::Request request(const Content &content, QWidget *parent = nullptr);
// Prints and opens the voucher; a failed conversion is shown under the kind's
// error title over `parent`. The caller goes on either way; the result says
// which.
bool print(const Content &content, QWidget *parent = nullptr);

} // namespace Voucher
