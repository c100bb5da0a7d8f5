/*
 * Picks payment references under a per-kind series lock. info maps each Kind to its prefixes, lock
 * series and SQL on its payment table. allocate builds a time-stamped reference and steps forward
 * one second at a time past stamps already stored. allocateCounted and proposeCounted both take
 * the table's row count plus one and move past stored count references through nextCounted.
 */
#include "common/paymentref.h"

#include "common/clock.h"
#include "common/docnumber.h"
#include "common/format.h"
#include "common/serieslock.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace PaymentRef {
namespace {
// Everything that differs between the three kinds of payment, so the allocators share one code
// path.
struct KindInfo {
    QString prefix;
    QString countPrefix;
    SeriesLock::Series series;
    // Statements on the kind's payment table: its rows, the references
    // stored within a range, and which of :refs it has stored.
    QString countSql;
    QString rangeSql;
    QString takenSql;
};

KindInfo info(Kind kind)
{
    switch (kind) {
    case Kind::SupplierVoucher:
        return {QStringLiteral("PAY"), QStringLiteral("PAYNO"),
                SeriesLock::Series::SupplierVoucher,
                QStringLiteral("SELECT COUNT(*) FROM purchase_payments"),
                QStringLiteral("SELECT payment_ref FROM purchase_payments "
                               "WHERE payment_ref BETWEEN :first AND :last"),
                QStringLiteral("SELECT payment_ref FROM purchase_payments "
                               "WHERE payment_ref = ANY(CAST(:refs AS text[]))")};
    case Kind::OutsourceVoucher:
        return {QStringLiteral("OPAY"), QStringLiteral("OUTPAY"),
                SeriesLock::Series::OutsourceVoucher,
                QStringLiteral("SELECT COUNT(*) FROM outsource_payments"),
                QStringLiteral("SELECT payment_ref FROM outsource_payments "
                               "WHERE payment_ref BETWEEN :first AND :last"),
                QStringLiteral("SELECT payment_ref FROM outsource_payments "
                               "WHERE payment_ref = ANY(CAST(:refs AS text[]))")};
    case Kind::CustomerReceipt:
        // Falls out of the switch to the receipt entry below, which is also what any unlisted
        // value gets.
        break;
    }
    return {QStringLiteral("RCPT"), QStringLiteral("RCPTNO"), SeriesLock::Series::CustomerReceipt,
            QStringLiteral("SELECT COUNT(*) FROM invoice_payments"),
            QStringLiteral("SELECT payment_ref FROM invoice_payments "
                           "WHERE payment_ref BETWEEN :first AND :last"),
            QStringLiteral("SELECT payment_ref FROM invoice_payments "
                           "WHERE payment_ref = ANY(CAST(:refs AS text[]))")};
}

// The count reference after the kind's rows, moved past references stored
// already.
DbResult nextCounted(const KindInfo &k, Kind kind, QString &ref, QSqlDatabase db)
{
    QSqlQuery q(db);
    if (DbResult r = execStatement(q, k.countSql); !r)
        return r;
    if (!q.next())
        return DbResult::failure(QStringLiteral("The payments could not be counted."));
    // Counting starts at rows plus one, e.g. 7 rows gives 8 and "RCPTNO008"; the callbacks turn a
    // number into its reference and ask the table in one statement which of a batch of candidates
    // are stored.
    return DocNumber::firstUnused(
        q.value(0).toLongLong() + 1, [kind](qint64 number) { return countRef(kind, number); },
        [&](const QStringList &candidates, QSet<QString> &taken) {
            // The candidates go in as one bound array, cast to text[] in the statement, so a batch
            // costs one round trip.
            if (DbResult r = run(q, k.takenSql, {{":refs", textArray(candidates)}}); !r)
                return r;
            while (q.next())
                taken.insert(q.value(0).toString());
            return DbResult::success();
        },
        ref);
}
} // namespace

DbResult allocate(Kind kind, const QString &fyLabel, QString &ref, QSqlDatabase db)
{
    const KindInfo k = info(kind);
    // Taken before reading stored references, so a second writer waits here until this transaction
    // ends and then sees this payment's row.
    if (DbResult r = SeriesLock::take(k.series, 0, db); !r)
        return r;

    const QString head = k.prefix + QLatin1Char('/') + fyLabel + QLatin1Char('/');
    QDateTime moment = Clock::now();
    // Milliseconds are dropped so the reference names the whole second and the range search starts
    // at its beginning.
    moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));

    // The stamps have a fixed width, so text order is time order: one
    // statement finds every reference from this second on.
    QSqlQuery q(db);
    q.prepare(k.rangeSql);
    q.bindValue(QStringLiteral(":first"), head + Fmt::stamp(moment));
    // All nines as the upper bound lies above any 14-digit stamp under this head.
    q.bindValue(QStringLiteral(":last"), head + QStringLiteral("99999999999999"));
    if (DbResult r = execQuery(q); !r)
        return r;
    QSet<QString> taken;
    while (q.next())
        taken.insert(q.value(0).toString());

    ref = head + Fmt::stamp(moment);
    // E.g. with this second's and the next second's stamps both stored, the reference lands two
    // seconds on.
    while (taken.contains(ref)) {
        moment = moment.addSecs(1);
        ref = head + Fmt::stamp(moment);
    }
    return DbResult::success();
}

QString countRef(Kind kind, qint64 number)
{
    return info(kind).countPrefix + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

DbResult allocateCounted(Kind kind, QString &ref, QSqlDatabase db)
{
    const KindInfo k = info(kind);
    if (DbResult r = SeriesLock::take(k.series, 0, db); !r)
        return r;
    return nextCounted(k, kind, ref, db);
}

DbResult proposeCounted(Kind kind, QString &ref, QSqlDatabase db)
{
    return nextCounted(info(kind), kind, ref, db);
}

} // namespace PaymentRef
