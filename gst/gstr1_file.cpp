#include "gst/gstr1_file.h"

#include "common/format.h"
#include "common/gstline.h"
#include "common/money.h"

#include <QMap>
#include <algorithm>

namespace Gstr1 {
namespace {
QJsonValue amount(double value) { return Money::paise(value); }

QJsonObject item(int number, double rate, const GstLine::Totals &totals)
{
    QJsonObject details;
    details.insert(QStringLiteral("txval"), amount(totals.base()));
    details.insert(QStringLiteral("rt"), rate);
    details.insert(QStringLiteral("camt"), amount(totals.cgst()));
    details.insert(QStringLiteral("samt"), amount(totals.sgst()));
    details.insert(QStringLiteral("iamt"), amount(totals.igst()));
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
    const bool interState = Money::round(invoice.igst, 2) != 0;
    QMap<double, GstLine::Totals> byRate;
    for (const Line &line : invoice.lines)
        byRate[line.taxPercent].add(
            GstLine::compute(line.qty, line.rate, line.taxPercent, interState));
    if (byRate.isEmpty())
        byRate.insert(0, GstLine::Totals());

    QJsonArray array;
    int number = 0;
    for (auto it = byRate.cbegin(); it != byRate.cend(); ++it)
        array.append(item(++number, it.key(), it.value()));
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
    std::sort(invoices.begin(), invoices.end(), [](const Invoice &a, const Invoice &b) {
        const int byNumber = QString::compare(a.invoiceNo, b.invoiceNo, Qt::CaseSensitive);
        return byNumber != 0 ? byNumber < 0 : a.id < b.id;
    });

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
