/*
 * Turns a month's invoices into the GSTR-1 return object. buildReturn sorts the invoices and
 * splits them by customer GSTIN, then builds each one through invoiceObject, which gets its item
 * list from items. items groups lines by tax rate and converts each group's totals to whole paise.
 * It then moves any gap from the invoice's stored totals onto one item, so the items add up
 * exactly. Amounts stay integer paise until itemObject turns them back into rupees.
 */
#include "gst/gstr1_file.h"

#include "common/format.h"
#include "common/gstline.h"
#include "common/money.h"

#include <QMap>
#include <algorithm>
#include <array>

namespace Gstr1 {
namespace {
QJsonValue amount(double value) { return Money::paise(value); }

// One item: its rate, and taxable value, CGST, SGST and IGST in whole paise.
struct Item {
    double rate = 0;
    // Index 0 is taxable value, 1 CGST, 2 SGST, 3 IGST; the stored array in items and the
    // rupees(k) calls in itemObject use the same order.
    std::array<qint64, 4> paise{};
};

QJsonObject itemObject(int number, const Item &item)
{
    // Whole paise over 100 gives rupees, e.g. 12345 becomes 123.45.
    const auto rupees = [&item](int k) { return QJsonValue(double(item.paise[k]) / 100.0); };
    QJsonObject details;
    details.insert(QStringLiteral("txval"), rupees(0));
    details.insert(QStringLiteral("rt"), item.rate);
    details.insert(QStringLiteral("camt"), rupees(1));
    details.insert(QStringLiteral("samt"), rupees(2));
    details.insert(QStringLiteral("iamt"), rupees(3));
    // No cess is computed anywhere here, so csamt is always 0.
    details.insert(QStringLiteral("csamt"), 0);
    QJsonObject object;
    object.insert(QStringLiteral("num"), number);
    object.insert(QStringLiteral("itm_det"), details);
    return object;
}
} // namespace

bool isRegistered(const QString &gstin) { return gstin.size() == 15; }

QJsonArray items(const Invoice &invoice)
{
    // Inter-state is decided once per invoice from its stored IGST, so every line of the invoice
    // is split the same way.
    const bool interState = Money::round(invoice.igst, 2) != 0;
    // QMap keeps keys sorted, so items come out by rising rate, and lines sharing a taxPercent add
    // into one Totals.
    QMap<double, GstLine::Totals> byRate;
    for (const Line &line : invoice.lines)
        byRate[line.taxPercent].add(
            GstLine::compute(line.qty, line.rate, line.taxPercent, interState));

    QList<Item> list;
    for (auto it = byRate.cbegin(); it != byRate.cend(); ++it) {
        const GstLine::Totals &t = it.value();
        // Each amount is converted to whole paise on its own, so rounding happens per item before
        // the reconciliation below.
        list << Item{it.key(), {Money::wholePaise(t.base()), Money::wholePaise(t.cgst()),
                                Money::wholePaise(t.sgst()), Money::wholePaise(t.igst())}};
    }
    // An invoice without lines still gets one rate-0 item of zeros, giving the reconciliation a
    // target for the stored totals.
    if (list.isEmpty())
        list << Item();

    // The invoice's stored totals are what it charged; an invoice rounded
    // otherwise than per line leaves its few paise on its largest item.
    qsizetype largest = 0;
    // Strict greater-than keeps the first of equal taxable values.
    for (qsizetype i = 1; i < list.size(); ++i)
        if (list.at(i).paise[0] > list.at(largest).paise[0])
            largest = i;
    const std::array<double, 4> stored = {invoice.subTotal, invoice.cgst, invoice.sgst,
                                          invoice.igst};
    for (int k = 0; k < 4; ++k) {
        qint64 fromLines = 0;
        for (const Item &item : list)
            fromLines += item.paise[k];
        // E.g. stored CGST 90.01 is 9001 paise; items giving 4500 and 4500 leave 1, added to the
        // largest so the sum is 9001. A negative difference lowers that item.
        list[largest].paise[k] += Money::wholePaise(stored[k]) - fromLines;
    }

    QJsonArray array;
    for (qsizetype i = 0; i < list.size(); ++i)
        array.append(itemObject(int(i) + 1, list.at(i)));
    return array;
}

QJsonObject invoiceObject(const Invoice &invoice)
{
    QJsonObject object;
    if (isRegistered(invoice.customerGstin))
        object.insert(QStringLiteral("ctin"), invoice.customerGstin);
    object.insert(QStringLiteral("inum"), invoice.invoiceNo);
    object.insert(QStringLiteral("idt"), Fmt::date(invoice.date));
    object.insert(QStringLiteral("val"), amount(invoice.grandTotal));
    object.insert(QStringLiteral("rchrg"), QStringLiteral("N"));
    object.insert(QStringLiteral("inv_typ"), QStringLiteral("R"));
    object.insert(QStringLiteral("itms"), items(invoice));
    return object;
}

QJsonObject buildReturn(const QString &companyGstin, const QString &period,
                        QList<Invoice> invoices)
{
    // Case-sensitive compare orders by character code, so INV10 comes before INV9; equal numbers
    // fall back to id for a fixed order.
    std::sort(invoices.begin(), invoices.end(), [](const Invoice &a, const Invoice &b) {
        const int byNumber = QString::compare(a.invoiceNo, b.invoiceNo, Qt::CaseSensitive);
        return byNumber != 0 ? byNumber < 0 : a.id < b.id;
    });

    // Invoices are appended in sorted order, so each GSTIN group keeps number order.
    QMap<QString, QJsonArray> byGstin; // QString's order: character codes
    QJsonArray unregistered;
    for (const Invoice &invoice : invoices) {
        if (isRegistered(invoice.customerGstin))
            byGstin[invoice.customerGstin].append(invoiceObject(invoice));
        else
            unregistered.append(invoiceObject(invoice));
    }
    QJsonArray registered;
    for (auto it = byGstin.cbegin(); it != byGstin.cend(); ++it) {
        QJsonObject group;
        group.insert(QStringLiteral("ctin"), it.key());
        group.insert(QStringLiteral("inv"), it.value());
        registered.append(group);
    }

    QJsonObject root;
    root.insert(QStringLiteral("gstin"), companyGstin);
    root.insert(QStringLiteral("fp"), period);
    root.insert(QStringLiteral("b2b"), registered);
    root.insert(QStringLiteral("b2cs"), unregistered);
    root.insert(QStringLiteral("version"), QStringLiteral("GST3.0.4"));
    root.insert(QStringLiteral("hash"), QStringLiteral("hash"));
    return root;
}

} // namespace Gstr1
