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
    SeriesLock::Series series;
    QString takenSql; // the references stored in the kind's payment table within a range
};

KindInfo info(Kind kind)
{
    switch (kind) {
    case Kind::SupplierVoucher:
        return {QStringLiteral("PAY"), SeriesLock::Series::SupplierVoucher,
                QStringLiteral("SELECT payment_ref FROM purchase_payments "
                               "WHERE payment_ref BETWEEN :first AND :last")};
    case Kind::OutsourceVoucher:
        return {QStringLiteral("OPAY"), SeriesLock::Series::OutsourceVoucher,
                QStringLiteral("SELECT payment_ref FROM outsource_payments "
                               "WHERE payment_ref BETWEEN :first AND :last")};
    case Kind::CustomerReceipt:
        break;
    }
    return {QStringLiteral("RCPT"), SeriesLock::Series::CustomerReceipt,
            QStringLiteral("SELECT payment_ref FROM invoice_payments "
                           "WHERE payment_ref BETWEEN :first AND :last")};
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
    q.prepare(k.takenSql);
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

} // namespace PaymentRef
