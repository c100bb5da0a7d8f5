/*
 * Writes and allocates document numbers within each year's series. The format helpers join the
 * prefix, year, running number and suffix. seriesFor chooses the first running number from the
 * year's count and a formatter for each document kind. firstUnused then walks forward in batches
 * until it finds a candidate the year has not stored. propose and proposeIfCounted only look.
 * takeNext and take first call SeriesLock::take for the document's series and then check. Every
 * query runs on the caller's db.
 */
#include "common/docnumber.h"

#include "common/serieslock.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace DocNumber {

QString joinSeries(const QString &fyPosition, const QString &prefix, const QString &year,
                   const QString &number, const QString &suffix, const QString &separator)
{
    QStringList parts;
    // For example, After Number with prefix INV, year 25-26, number 0007, an empty suffix and "/"
    // gives INV/0007/25-26.
    if (fyPosition == QLatin1String("Before Prefix"))
        parts = {year, prefix, number, suffix};
    else if (fyPosition == QLatin1String("After Number"))
        parts = {prefix, number, year, suffix};
    else if (fyPosition == QLatin1String("As Suffix"))
        parts = {prefix, number, suffix, year};
    else // "After Prefix", "Before Number" and anything unrecognised
        parts = {prefix, year, number, suffix};
    // Removing empty parts keeps a switched-off piece from leaving a doubled separator.
    parts.removeAll(QString());
    return parts.join(separator);
}

QString paddedNumber(qint64 number)
{
    // Pads to at least four digits: 7 gives 0007, and 12345 stays 12345.
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

QString yearPart(const QString &fyFormat, const QString &fyLabel, OtherFormat other)
{
    // First and last two characters by position, whatever the label holds.
    const QString first = fyLabel.left(2);
    const QString last = fyLabel.right(2);
    // With the label 25-26, the format 2026-27 gives 2025-26, 2026 gives 2025, and 2026-2027 gives
    // 2025-2026.
    if (fyFormat == QLatin1String("2026-27"))
        return QStringLiteral("20") + first + QLatin1Char('-') + last;
    if (fyFormat == QLatin1String("2026"))
        return QStringLiteral("20") + first;
    if (fyFormat == QLatin1String("2026-2027"))
        return QStringLiteral("20") + first + QStringLiteral("-20") + last;
    // OtherFormat::Label, or any other five-character format, gives the label itself. Any other
    // text is used literally as the year part.
    if (other == OtherFormat::Label || fyFormat.size() == 5) // "26-27" among them
        return fyLabel;
    return fyFormat;
}

InvoiceSeries InvoiceSeries::defaults(const QString &fyLabel)
{
    InvoiceSeries s;
    // With the label as its format, a five-character label such as 25-26 comes back unchanged from
    // yearPart.
    s.fyFormat = fyLabel;
    return s;
}

QString invoiceNumber(const InvoiceSeries &series, const QString &fyLabel, qint64 running)
{
    const QString prefix = series.usePrefix ? series.prefix : QString();
    const QString year = series.useFy ? yearPart(series.fyFormat, fyLabel) : QString();
    const QString suffix = series.useSuffix ? series.suffix : QString();
    return joinSeries(series.fyPosition, prefix, year, paddedNumber(running), suffix,
                      series.separator);
}

QString challanNumber(const InvoiceSeries &series, const QString &fyLabel, qint64 running)
{
    const QString year =
        series.useFy ? yearPart(series.fyFormat, fyLabel, OtherFormat::Label) : QString();
    // Challans use the prefix DC whenever a prefix is on, not the stored invoice prefix.
    const QString prefix = series.usePrefix ? QStringLiteral("DC") : QString();
    const QString suffix = series.useSuffix ? series.suffix : QString();
    return joinSeries(series.fyPosition, prefix, year, paddedNumber(running), suffix,
                      series.separator);
}

QString yearCountNumber(const QString &prefix, const QString &fyLabel, qint64 running)
{
    // For example, EST, 25-26 and 3 give EST/25-26/0003.
    return prefix + QLatin1Char('/') + fyLabel + QLatin1Char('/') + paddedNumber(running);
}

InvoiceSeries loadInvoiceSeries(const QString &fyLabel, QSqlDatabase db)
{
    InvoiceSeries s = InvoiceSeries::defaults(fyLabel);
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

DbResult firstUnused(
    qint64 first, const std::function<QString(qint64)> &format,
    const std::function<DbResult(const QStringList &candidates, QSet<QString> &used)> &used,
    QString &number)
{
    // Candidates are checked 32 at a time, with one lookup per batch. The loop ends only when a
    // free candidate is found or a lookup fails.
    constexpr int kBatch = 32;
    for (qint64 start = first;; start += kBatch) {
        QStringList batch;
        for (int i = 0; i < kBatch; ++i)
            batch << format(start + i);
        QSet<QString> stored;
        // A failed lookup ends the search with that result, leaving number untouched.
        if (DbResult r = used(batch, stored); !r)
            return r;
        for (const QString &candidate : batch)
            if (!stored.contains(candidate)) {
                number = candidate;
                return DbResult::success();
            }
    }
}

namespace {
struct DocumentInfo {
    QString countSql;  // the year's rows
    QString takenSql;  // which of :nos the year has stored
    SeriesLock::Series series;
    QString noun;      // names the number in a refusal
};

// TaxInvoice breaks out of the switch to the invoice entry below, as does any value not listed.
DocumentInfo info(Document document)
{
    switch (document) {
    case Document::DeliveryChallan:
        return {QStringLiteral("SELECT COUNT(*) FROM outsource_dc WHERE fy_id = :fy"),
                QStringLiteral("SELECT dc_no FROM outsource_dc WHERE fy_id = :fy "
                               "AND dc_no = ANY(CAST(:nos AS text[]))"),
                SeriesLock::Series::DeliveryChallan, QStringLiteral("Challan number")};
    case Document::Estimate:
        return {QStringLiteral("SELECT COUNT(*) FROM estimates WHERE fy_id = :fy"),
                QStringLiteral("SELECT estimate_no FROM estimates WHERE fy_id = :fy "
                               "AND estimate_no = ANY(CAST(:nos AS text[]))"),
                SeriesLock::Series::Estimate, QStringLiteral("Estimate number")};
    case Document::PurchaseOrder:
        return {QStringLiteral("SELECT COUNT(*) FROM purchase_orders WHERE fy_id = :fy"),
                QStringLiteral("SELECT po_no FROM purchase_orders WHERE fy_id = :fy "
                               "AND po_no = ANY(CAST(:nos AS text[]))"),
                SeriesLock::Series::PurchaseOrder, QStringLiteral("Purchase order number")};
    case Document::GoodsReceipt:
        return {QStringLiteral("SELECT COUNT(*) FROM outsource_grn WHERE fy_id = :fy"),
                QStringLiteral("SELECT grn_no FROM outsource_grn WHERE fy_id = :fy "
                               "AND grn_no = ANY(CAST(:nos AS text[]))"),
                SeriesLock::Series::GoodsReceipt, QStringLiteral("GRN number")};
    case Document::TaxInvoice:
        break;
    }
    return {QStringLiteral("SELECT COUNT(*) FROM invoices WHERE fy_id = :fy"),
            QStringLiteral("SELECT invoice_no FROM invoices WHERE fy_id = :fy "
                           "AND invoice_no = ANY(CAST(:nos AS text[]))"),
            SeriesLock::Series::TaxInvoice, QStringLiteral("Invoice number")};
}

// A document's series: where the year's count puts the next number, and
// how a running number is written.
struct Series {
    qint64 first = 1;
    std::function<QString(qint64)> format;
};

Series seriesFor(Document document, const QString &fyLabel, qint64 count, QSqlDatabase db)
{
    switch (document) {
    case Document::TaxInvoice: {
        const InvoiceSeries s = loadInvoiceSeries(fyLabel, db);
        // Invoices continue after the stored current number: with current_number 100 and 5
        // invoices this year, the search starts at 105.
        return {s.currentNumber + count,
                [s, fyLabel](qint64 n) { return invoiceNumber(s, fyLabel, n); }};
    }
    case Document::DeliveryChallan: {
        const InvoiceSeries s = loadInvoiceSeries(fyLabel, db);
        // Challans start at the year's count plus one: with 12 stored, the search starts at 13.
        return {count + 1, [s, fyLabel](qint64 n) { return challanNumber(s, fyLabel, n); }};
    }
    case Document::Estimate:
    case Document::PurchaseOrder:
    case Document::GoodsReceipt:
        break;
    }
    // Estimates, purchase orders and goods receipts use a fixed prefix with the year label.
    const QString prefix = document == Document::Estimate        ? QStringLiteral("EST")
                           : document == Document::PurchaseOrder ? QStringLiteral("PO")
                                                                 : QStringLiteral("GRN");
    return {count + 1, [prefix, fyLabel](qint64 n) { return yearCountNumber(prefix, fyLabel, n); }};
}

// Of these numbers, those the year has stored.
DbResult storedOf(Document document, int fyId, const QStringList &numbers, QSet<QString> &stored,
                  QSqlDatabase db)
{
    QSqlQuery q(db);
    // One query checks the whole batch by passing the numbers as a text array to ANY.
    if (DbResult r = run(q, info(document).takenSql,
                         {{":fy", fyId}, {":nos", textArray(numbers)}});
        !r)
        return r;
    // Clearing first leaves stored holding only this batch's matches.
    stored.clear();
    while (q.next())
        stored.insert(q.value(0).toString());
    return DbResult::success();
}

// The first number of the series from its first one on that the year has
// not stored.
DbResult firstFree(Document document, int fyId, const Series &series, QString &number,
                   QSqlDatabase db)
{
    return firstUnused(
        series.first, series.format,
        [&](const QStringList &batch, QSet<QString> &stored) {
            return storedOf(document, fyId, batch, stored, db);
        },
        number);
}
} // namespace

DbResult yearCount(Document document, int fyId, qint64 &count, QSqlDatabase db)
{
    // count stays 0 when the query fails or returns no row.
    count = 0;
    QSqlQuery q(db);
    if (DbResult r = run(q, info(document).countSql, {{":fy", fyId}}); !r)
        return r;
    if (q.next())
        count = q.value(0).toLongLong();
    return DbResult::success();
}

std::optional<QString> proposeIfCounted(Document document, int fyId, const QString &fyLabel,
                                        QSqlDatabase db)
{
    qint64 count = 0;
    // Any failure gives nullopt here, where propose would fall back to a guess.
    if (!yearCount(document, fyId, count, db))
        return std::nullopt;
    QString number;
    if (!firstFree(document, fyId, seriesFor(document, fyLabel, count, db), number, db))
        return std::nullopt;
    return number;
}

QString propose(Document document, int fyId, const QString &fyLabel, QSqlDatabase db)
{
    qint64 count = 0;
    yearCount(document, fyId, count, db); // a failed count adds nothing
    const Series series = seriesFor(document, fyLabel, count, db);
    QString number;
    // If the search fails, the series' first candidate is offered without checking.
    if (!firstFree(document, fyId, series, number, db))
        return series.format(series.first);
    return number;
}

DbResult takeNext(Document document, int fyId, const QString &fyLabel, QString &number,
                  QSqlDatabase db)
{
    // The lock is taken before counting, so the count and the search both run after it.
    if (DbResult r = SeriesLock::take(info(document).series, fyId, db); !r)
        return r;
    qint64 count = 0;
    if (DbResult r = yearCount(document, fyId, count, db); !r)
        return r;
    return firstFree(document, fyId, seriesFor(document, fyLabel, count, db), number, db);
}

DbResult take(Document document, int fyId, const QString &fyLabel, const QString &wanted,
              Origin origin, QString &number, QSqlDatabase db)
{
    const DocumentInfo doc = info(document);
    if (DbResult r = SeriesLock::take(doc.series, fyId, db); !r)
        return r;
    QSet<QString> stored;
    if (DbResult r = storedOf(document, fyId, {wanted}, stored, db); !r)
        return r;
    // A wanted number the year has not stored is accepted as given, even if it does not follow the
    // series format.
    if (stored.isEmpty()) {
        number = wanted;
        return DbResult::success();
    }
    // A typed number that already exists is refused with the document's noun, for example "Invoice
    // number INV/0007 already exists in this year."
    if (origin == Origin::Typed)
        return DbResult::failure(
            QStringLiteral("%1 %2 already exists in this year.").arg(doc.noun, wanted));
    // Taken since it was proposed (another workstation): the next free one.
    qint64 count = 0;
    // A proposed number that is already stored is replaced by the next free number, counted
    // afresh.
    if (DbResult r = yearCount(document, fyId, count, db); !r)
        return r;
    return firstFree(document, fyId, seriesFor(document, fyLabel, count, db), number, db);
}

} // namespace DocNumber
