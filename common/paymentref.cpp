#include "common/paymentref.h"

#include "common/clock.h"
#include "common/format.h"
#include "common/serieslock.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace PaymentRef {
namespace {
struct KindInfo {
    QString prefix;
    QString countPrefix;
    SeriesLock::Series series;
    QString table; // the kind's payment table
};

KindInfo info(Kind kind)
{
    switch (kind) {
    case Kind::SupplierVoucher:
        return {QStringLiteral("PAY"), QStringLiteral("PAYNO"),
                SeriesLock::Series::SupplierVoucher, QStringLiteral("purchase_payments")};
    case Kind::OutsourceVoucher:
        return {QStringLiteral("OPAY"), QStringLiteral("OUTPAY"),
                SeriesLock::Series::OutsourceVoucher, QStringLiteral("outsource_payments")};
    case Kind::CustomerReceipt:
        break;
    }
    return {QStringLiteral("RCPT"), QStringLiteral("RCPTNO"), SeriesLock::Series::CustomerReceipt,
            QStringLiteral("invoice_payments")};
}

// The count reference after the kind's rows, moved past references stored
// already. Candidates are checked a batch at a time, so a run of used
// numbers costs one statement per batch rather than one per number.
DbResult nextCounted(const KindInfo &k, Kind kind, QString &ref, QSqlDatabase db)
{
    QSqlQuery q(db);
    if (DbResult r = execStatement(q, QStringLiteral("SELECT COUNT(*) FROM ") + k.table); !r)
        return r;
    if (!q.next())
        return DbResult::failure(QStringLiteral("The payments could not be counted."));
    qint64 number = q.value(0).toLongLong() + 1;

    constexpr int Batch = 32;
    const QString takenSql = QStringLiteral("SELECT payment_ref FROM ") + k.table +
                             QStringLiteral(" WHERE payment_ref = ANY(CAST(:refs AS text[]))");
    for (;;) {
        QStringList candidates;
        for (int i = 0; i < Batch; ++i)
            candidates << countRef(kind, number + i);
        if (DbResult r = run(q, takenSql, {{":refs", textArray(candidates)}}); !r)
            return r;
        QSet<QString> taken;
        while (q.next())
            taken.insert(q.value(0).toString());
        for (const QString &candidate : candidates) {
            if (!taken.contains(candidate)) {
                ref = candidate;
                return DbResult::success();
            }
        }
        number += Batch;
    }
}
} // namespace

DbResult allocate(Kind kind, const QString &fyLabel, QString &ref, QSqlDatabase db)
{
    const KindInfo k = info(kind);
    if (DbResult r = SeriesLock::take(k.series, 0, db); !r)
        return r;

    const QString head = k.prefix + QLatin1Char('/') + fyLabel + QLatin1Char('/');
    QDateTime moment = Clock::now();
    moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));

    // The stamps have a fixed width, so text order is time order: one
    // statement finds every reference from this second on.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT payment_ref FROM ") + k.table +
              QStringLiteral(" WHERE payment_ref BETWEEN :first AND :last"));
    q.bindValue(QStringLiteral(":first"), head + Fmt::stamp(moment));
    q.bindValue(QStringLiteral(":last"), head + QStringLiteral("99999999999999"));
    if (DbResult r = execQuery(q); !r)
        return r;
    QSet<QString> taken;
    while (q.next())
        taken.insert(q.value(0).toString());

    ref = head + Fmt::stamp(moment);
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
