#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Figures the user typed into a cell or field, read by one rule everywhere:
// "." as the decimal point, no digit grouping, blanks around ignored. What a
// caller does with a text that is no number (count it as 0, refuse it) is
// the caller's own answer: while typing, the arithmetic counts it as 0; a
// save refuses it through SaveCheck.
namespace TypedNumber {

// The largest quantity, rate or stock figure a save takes, in size.
inline constexpr double kMaxFigure = 1e9;
// The largest amount in rupees a save takes, in size, typed or computed: a
// payment, a line's amount, a document's total. 10^13 rupees are 10^15
// paise, exact in a double, and even a thousand of them add up far inside a
// 64-bit count of paise.
inline constexpr double kMaxAmount = 1e13;

// The number the text holds; none for an empty text, a comma ("1,5" or
// "1,000"), letters, NaN or infinity.
std::optional<double> read(const QString &text);

// The number, or 0 when the text is no number.
double orZero(const QString &text);

// The figures of one save, update or payment, read and checked together so
// that one warning names every field refused. `field` is what the user sees:
// the field's label, or the column's header and the row in a table.
class SaveCheck {
public:
    enum class Empty {
        Zero,    // an empty field saves as 0
        Refused, // an empty field is no number
    };

    // The number typed into `field`; none, and the field refused, when the
    // text is no number or larger in size than `limit`.
    std::optional<double> figure(const QString &text, const QString &field, double limit,
                                 Empty empty = Empty::Zero);
    // A quantity or rate, and an amount in rupees; 0 when refused.
    double quantity(const QString &text, const QString &field);
    double amount(const QString &text, const QString &field);
    // A figure computed from checked ones (a line's amount, a document's
    // total), refused when larger in size than `limit`.
    void within(double value, const QString &field, double limit = kMaxAmount);

    bool refused() const { return !m_refusals.isEmpty(); }
    const QStringList &refusals() const { return m_refusals; }
    // The warning to show: one line per refused field, then that nothing
    // was saved.
    QString warning() const;
    // Shows the warning, under the action's title for input problems, when
    // any field was refused; true then, and the save stops there.
    bool warnRefused(QWidget *parent, const QString &title = QStringLiteral("Error")) const;

private:
    QStringList m_refusals;
};

} // namespace TypedNumber
