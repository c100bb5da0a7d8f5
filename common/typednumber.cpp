/*
 * Reads typed numbers by one rule and gathers the refusals of a whole save, so that one warning
 * can name every refused field. read() underlies orZero() and SaveCheck::figure(); quantity() and
 * amount() call figure() with their own limits, and within() checks figures already computed. Each
 * refusal adds one line, which warning() joins above the closing sentence.
 */
#include "common/typednumber.h"

#include "common/prompt.h"

#include <cmath>

namespace TypedNumber {

std::optional<double> read(const QString &text)
{
    bool ok = false;
    // QString::toDouble reads the C locale and takes no group separators.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double orZero(const QString &text) { return read(text).value_or(0.0); }

namespace {
// Whole numbers with no exponent: 1e9 prints as "1000000000".
QString limitText(double limit) { return QString::number(limit, 'f', 0); }
} // namespace

std::optional<double> SaveCheck::figure(const QString &text, const QString &field, double limit,
                                        Empty empty)
{
    const QString typed = text.trimmed();
    // Only Empty::Zero takes a blank as 0; under Empty::Refused the empty text falls through to
    // read(), which gives none.
    if (typed.isEmpty() && empty == Empty::Zero)
        return 0.0;
    const std::optional<double> value = read(typed);
    if (!value) {
        m_refusals << QStringLiteral("%1: \"%2\" is not a number.").arg(field, typed);
        return std::nullopt;
    }
    // The limit bounds the size, so against kMaxFigure both 2e9 and -2e9 are refused.
    if (std::fabs(*value) > limit) {
        m_refusals << QStringLiteral("%1: \"%2\" is too large; at most %3.")
                          .arg(field, typed, limitText(limit));
        return std::nullopt;
    }
    return value;
}

double SaveCheck::quantity(const QString &text, const QString &field)
{
    return figure(text, field, kMaxFigure).value_or(0.0);
}

double SaveCheck::amount(const QString &text, const QString &field)
{
    return figure(text, field, kMaxAmount).value_or(0.0);
}

void SaveCheck::within(double value, const QString &field, double limit)
{
    // NaN compares false both ways: it is refused as well.
    if (std::fabs(value) <= limit)
        return;
    m_refusals << QStringLiteral("%1: %2 is too large; at most %3.")
                      .arg(field, QString::number(value, 'f', 2), limitText(limit));
}

QString SaveCheck::warning() const
{
    return m_refusals.join(QLatin1Char('\n')) + QStringLiteral("\nNothing was saved.");
}

bool SaveCheck::warnRefused(QWidget *parent, const QString &title) const
{
    if (!refused())
        return false;
    Prompt::warning(parent, title, warning());
    return true;
}

} // namespace TypedNumber
