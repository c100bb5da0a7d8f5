#include "sales/invoice_store.h"

#include <QSqlQuery>
#include <QVariant>

namespace InvoiceStore {
namespace {
QStringList column(const QString &sql)
{
    QStringList values;
    QSqlQuery q;
    if (q.exec(sql))
        while (q.next())
            values << q.value(0).toString();
    return values;
}

std::optional<CustomerBlock> customerWhere(const QString &sql, const QString &value)
{
    QSqlQuery q;
    q.prepare(sql);
    q.bindValue(QStringLiteral(":v"), value);
    if (!q.exec() || !q.next())
        return std::nullopt;
    CustomerBlock c;
    c.name = q.value(0).toString();
    c.gstNo = q.value(1).toString();
    c.address = q.value(2).toString();
    c.phone = q.value(3).toString();
    c.email = q.value(4).toString();
    c.vendorId = q.value(5).toString();
    c.type = q.value(6).toString();
    return c;
}
} // namespace

DocNumber::InvoiceSeries loadSeries(const QString &fyLabel, QSqlDatabase db)
{
    DocNumber::InvoiceSeries s = DocNumber::InvoiceSeries::defaults(fyLabel);
    QSqlQuery q(db);
    // No ORDER BY: "the first row" is whatever the one provisioned row is.
    if (!q.exec(QStringLiteral("SELECT use_prefix, prefix, use_fy, fy_format, separator, "
                               "use_suffix, suffix, current_number, fy_position "
                               "FROM invoice_settings LIMIT 1"))
        || !q.next())
        return s;
    // A NULL column reads as FALSE, empty or 0: no per-column fallback.
    s.usePrefix = q.value(0).toBool();
    s.prefix = q.value(1).toString();
    s.useFy = q.value(2).toBool();
    s.fyFormat = q.value(3).toString();
    s.separator = q.value(4).toString();
    s.useSuffix = q.value(5).toBool();
    s.suffix = q.value(6).toString();
    s.currentNumber = q.value(7).toLongLong();
    s.fyPosition = q.value(8).toString();
    return s;
}

qint64 yearInvoiceCount(int fyId, QSqlDatabase db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM invoices WHERE fy_id = :fy"));
    q.bindValue(QStringLiteral(":fy"), fyId);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

QString proposeNumber(int fyId, const QString &fyLabel, QSqlDatabase db)
{
    const DocNumber::InvoiceSeries series = loadSeries(fyLabel, db);
    return DocNumber::invoiceNumber(series, fyLabel,
                                    series.currentNumber + yearInvoiceCount(fyId, db));
}

std::optional<ItemFill> findItem(const QString &name)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "SELECT code, uom, tax_percent, rate FROM raw_material_items WHERE name = :n"));
    q.bindValue(QStringLiteral(":n"), name);
    if (!q.exec() || !q.next())
        return std::nullopt;
    ItemFill item;
    item.code = q.value(0).toString();
    item.uom = q.value(1).toString();
    item.taxPercent = q.value(2).toDouble();
    item.rate = q.value(3).toDouble();
    return item;
}

QStringList itemNames()
{
    return column(QStringLiteral("SELECT name FROM raw_material_items ORDER BY name"));
}

std::optional<CustomerBlock> findCustomerByName(const QString &name)
{
    return customerWhere(QStringLiteral("SELECT name, gst_no, address, phone, email, vendor_id, "
                                        "type FROM customers WHERE name = :v"),
                         name);
}

std::optional<CustomerBlock> findCustomerByGstin(const QString &gstin)
{
    return customerWhere(QStringLiteral("SELECT name, gst_no, address, phone, email, vendor_id, "
                                        "type FROM customers WHERE gst_no = :v LIMIT 1"),
                         gstin);
}

QStringList customerNames()
{
    return column(QStringLiteral("SELECT name FROM customers ORDER BY name"));
}

QStringList customerGstins()
{
    return column(QStringLiteral("SELECT gst_no FROM customers "
                                 "WHERE gst_no IS NOT NULL AND gst_no != '' ORDER BY gst_no"));
}

std::optional<QDate> yearStart(int fyId)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT start_date FROM financial_years WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), fyId);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toDate();
}

} // namespace InvoiceStore
