/*
 * Computes one line's GST split in full precision and sums lines in whole paise. compute gives the
 * unrounded amounts; cellTexts and Totals round each amount to paise separately, so the shown
 * cells and the totals agree.
 */
#include "common/gstline.h"

#include "common/format.h"
#include "common/money.h"
#include "common/typednumber.h"

namespace GstLine {

double number(const QString &text) { return TypedNumber::orZero(text); }

bool isLine(const QString &itemName) { return !itemName.trimmed().isEmpty(); }

Amounts compute(double qty, double rate, double gstPercent, bool interState)
{
    Amounts a;
    a.base = qty * rate;
    if (interState) {
        a.igst = (gstPercent * a.base) / 100.0;
        a.tax = a.igst;
    } else {
        // Local example: qty 2, rate 50, 18% gives base 100, CGST and SGST 9 each, tax 18, total
        // 118; inter-state gives IGST 18 instead.
        const double half = ((gstPercent * 0.5) * a.base) / 100.0;
        a.cgst = half;
        a.sgst = half;
        a.tax = half + half;
    }
    a.total = a.base + a.tax;
    return a;
}

QStringList cellTexts(const Amounts &a)
{
    QStringList texts;
    // Same order as the table's computed columns; tax is shown but not kept in Totals.
    for (double v : {a.base, a.cgst, a.sgst, a.igst, a.tax, a.total})
        texts << Fmt::amount(Money::paise(v));
    return texts;
}

void Totals::add(const Amounts &line)
{
    Money::addPaise(m_base, line.base);
    Money::addPaise(m_cgst, line.cgst);
    Money::addPaise(m_sgst, line.sgst);
    Money::addPaise(m_igst, line.igst);
    Money::addPaise(m_total, line.total);
}

// Both sides already hold whole paise, so they are added without rounding again.
void Totals::add(const Totals &other)
{
    Money::addWholePaise(m_base, other.m_base);
    Money::addWholePaise(m_cgst, other.m_cgst);
    Money::addWholePaise(m_sgst, other.m_sgst);
    Money::addWholePaise(m_igst, other.m_igst);
    Money::addWholePaise(m_total, other.m_total);
}

// Adding 0.0 turns a negative zero from the rounding into plain 0.
double Totals::net() const { return Money::roundRupees(lineTotal()) + 0.0; }

} // namespace GstLine
