#pragma once

#include <QString>

class QWidget;

// The printed GST tax invoice, built from the saved invoice, its customer and
// lines, the company profile, the bank block and the logos.
class SaleInvoicePrinter {
public:
    // Prints the invoice as "invoice.pdf" (A4) and opens it; failures are
    // shown over `parent` as "Print Error". True when the PDF was opened.
    static bool print(int invoiceId, const QString &copyLabel, QWidget *parent);
    // The whole page. An id without an invoice gives an empty invoice.
    static QString buildHtml(int invoiceId, const QString &copyLabel);
    // Indian grouping (Lakh, Crore): "Two Hundred Fifty Rupees and Seventy
    // Five Paise Only"; "Zero Rupees Only" for 0.
    static QString numberToWords(double amount);
};
