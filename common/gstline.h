#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// GST arithmetic of one document line and of the document's totals, shared by
// the tax invoice, the purchase bill, the estimate and the purchase order.
namespace GstLine {

// A number typed into a cell (TypedNumber's rule); any other text ("1,5",
// letters, empty) counts as 0.
double number(const QString &text);

// A row is a line when its item name, trimmed, is not empty. A row that is
// not a line shows no amounts and adds nothing to the totals, even when it
// was computed before its name was cleared: otherwise a document would store
// totals that none of its saved lines supports.
bool isLine(const QString &itemName);

// Amounts of one line, unrounded. "Local" (intra-state) splits the tax into
// CGST and SGST half each; "IGST" (inter-state) charges it whole as IGST.
struct Amounts {
    double base = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double tax = 0;
    double total = 0;
};
Amounts compute(double qty, double rate, double gstPercent, bool interState);

// The six computed cells as shown, each rounded to paise on its own:
// base, CGST, SGST, IGST, tax, line total.
QStringList cellTexts(const Amounts &amounts);

// Sums of the shown (paise-rounded) line amounts, kept in whole paise so that
// many lines add up without drift. A sum past a 64-bit count of paise stays
// at its end (Money::addPaise); saves refuse such figures before.
class Totals {
public:
    void add(const Amounts &line);
    // Another set of lines' sums, such as one group's into a report's total.
    void add(const Totals &other);
    double base() const { return m_base / 100.0; }
    double cgst() const { return m_cgst / 100.0; }
    double sgst() const { return m_sgst / 100.0; }
    double igst() const { return m_igst / 100.0; }
    double lineTotal() const { return m_total / 100.0; }
    // The net total of invoices and bills: the line totals in whole rupees,
    // half away from zero. Purchase orders keep lineTotal() instead.
    double net() const;

private:
    long long m_base = 0;
    long long m_cgst = 0;
    long long m_sgst = 0;
    long long m_igst = 0;
    long long m_total = 0;
};

} // namespace GstLine
