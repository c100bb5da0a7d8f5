#include "common/gstline.h"

#include "common/format.h"
#include "common/money.h"
#include "common/typednumber.h"

#include <cmath>

namespace GstLine {
namespace {
qint64 paise(double amount) { return std::llround(Money::round(amount, 2) * 100.0); }
} // namespace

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
    for (double v : {a.base, a.cgst, a.sgst, a.igst, a.tax, a.total})
        texts << Fmt::amount(Money::paise(v));
    return texts;
}

void Totals::add(const Amounts &line)
{
    m_base += paise(line.base);
    m_cgst += paise(line.cgst);
    m_sgst += paise(line.sgst);
    m_igst += paise(line.igst);
    m_total += paise(line.total);
}

double Totals::net() const { return Money::roundRupees(lineTotal()) + 0.0; }

} // namespace GstLine
