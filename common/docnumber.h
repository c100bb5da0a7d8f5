#pragma once

#include <QString>
#include <QtGlobal>

// Document numbers of the invoice series (tax invoices, delivery challans)
// and the user panel's preview of it.
namespace DocNumber {

// Puts prefix, year, number and suffix in the order that `fyPosition` names
// ("Before Prefix", "After Prefix", "Before Number", "After Number",
// "As Suffix"; any other text, letter case included, orders them prefix,
// year, number, suffix), drops the empty ones and joins the rest with
// `separator`, which may be empty.
QString joinSeries(const QString &fyPosition, const QString &prefix, const QString &year,
                   const QString &number, const QString &suffix, const QString &separator);

// The running number, zero-padded to at least 4 digits and never cut.
QString paddedNumber(qint64 number);

// The year part for a year format ("26-27", "2026-27", "2026", "2026-2027")
// and a year label such as "26-27". Any other 5-character format gives the
// label itself; any other text is used as it stands.
QString yearPart(const QString &fyFormat, const QString &fyLabel);

// The invoice_settings row as the tax-invoice series reads it. The defaults
// are those in force when the table has no row; `fyFormat` then falls back
// to the year label (see forInvoices).
struct InvoiceSeries {
    bool usePrefix = true;
    QString prefix = QStringLiteral("INV");
    bool useFy = true;
    QString fyFormat;
    QString separator = QStringLiteral("/");
    bool useSuffix = false;
    QString suffix;
    qint64 currentNumber = 1;
    QString fyPosition = QStringLiteral("After Prefix");

    // The settings used when invoice_settings has no row.
    static InvoiceSeries defaults(const QString &fyLabel);
};

// The tax-invoice number for a running number (current_number plus the
// invoices already in the year), e.g. "INV/26-27/0042".
QString invoiceNumber(const InvoiceSeries &series, const QString &fyLabel, qint64 running);

} // namespace DocNumber
