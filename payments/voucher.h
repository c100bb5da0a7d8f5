#pragma once

#include "common/htmlpdfprinter.h"

#include <QDate>
#include <QList>
#include <QString>

struct CompanyInfo;
class QWidget;

// The A5 voucher of one payment against pending documents: a customer
// receipt, a supplier payment voucher or a job-work payment voucher, first
// printed or reprinted. Built from plain values, so that whoever records or
// reprints a payment prints the same page.
namespace Voucher {

enum class Kind { CustomerReceipt, SupplierPayment, OutsourcePayment };

// The texts and files that set the kinds apart.
struct KindTexts {
    QString title;
    QString numberLabel;    // "Receipt No:" / "Voucher No:"
    QString partyLabel;     // "Received from:" / "Paid To:"
    QString numberHead;     // "Invoice No" / "Bill No"
    QString dateHead;       // "Invoice Date" / "Bill Date"
    QString tdsLabel;
    QString netLabel;
    QString signatureCaption; // the left one; the right is always "Authorised Signatory"
    QString footer;
    QString htmlFileName;
    QString pdfFileName;
};
KindTexts texts(Kind kind);

// One paid document.
struct Line {
    QString number;
    QString date; // already formatted
    double amount = 0;
};

struct Content {
    Kind kind = Kind::SupplierPayment;
    QString number;    // the payment's voucher or receipt number
    QDate date;        // printed empty when invalid
    QString mode;
    QString reference; // printed "-" when empty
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
// Prints and opens the voucher; a failed conversion is shown as "Print Error"
// over `parent`. The caller goes on either way; the result says which.
bool print(const Content &content, QWidget *parent = nullptr);

} // namespace Voucher
