/*
 * Reads and writes the developer settings: the company profile, the module switches, the financial
 * years and the logo files. Each database function makes its own QSqlQuery, binds values by name
 * and turns the outcome into a DbResult; the two readers return the rows they got, or an empty
 * list when the statement fails. Saving module switches runs inside a TransactionGuard and returns
 * before commit on the first failure. The logo writer uses QSaveFile, so the old file is replaced
 * only by a complete new one. No function needs another to be called first.
 */
#include "app/devsettings_store.h"

#include "common/format.h"
#include "common/programfolder.h"

#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>

namespace DevSettings {

DbResult saveCompany(const CompanyInfo &info)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "UPDATE company_settings SET company_name = :name, address = :address, gst = :gst, "
        "phone = :phone, email = :email, website = :website WHERE id = 1"));
    q.bindValue(QStringLiteral(":name"), info.company_name);
    q.bindValue(QStringLiteral(":address"), info.address);
    q.bindValue(QStringLiteral(":gst"), info.gst);
    q.bindValue(QStringLiteral(":phone"), info.phone);
    q.bindValue(QStringLiteral(":email"), info.email);
    q.bindValue(QStringLiteral(":website"), info.website);
    if (DbResult r = execQuery(q); !r)
        return r;
    // An UPDATE that matches no row still executes without error, so the affected-row count is
    // what tells a missing id-1 row apart from a real save.
    if (q.numRowsAffected() < 1)
        return DbResult::failure(
            QStringLiteral("The company profile row (id 1) is missing; nothing was saved."));
    return DbResult::success();
}

QList<ModuleSwitch> moduleSwitches()
{
    QList<ModuleSwitch> rows;
    QSqlQuery q;
    if (!q.exec(QStringLiteral("SELECT module_name, is_enabled FROM modules")))
        return rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toBool()});
    return rows;
}

DbResult saveModules(const QMap<QString, bool> &states)
{
    // Started before any update; every early return below leaves without reaching tx.commit().
    TransactionGuard tx;
    if (!tx.started())
        return DbResult::failure(tx.startError());
    QSqlQuery q;
    q.prepare(QStringLiteral("UPDATE modules SET is_enabled = :enabled WHERE module_name = :name"));
    // QMap iterates in ascending key order, so modules are updated alphabetically and the first
    // missing name in that order is the one reported.
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        q.bindValue(QStringLiteral(":enabled"), it.value());
        q.bindValue(QStringLiteral(":name"), it.key());
        if (DbResult r = execQuery(q); !r)
            return r;
        // A count below one means no row has exactly this name; returning here abandons the
        // remaining names as well.
        if (q.numRowsAffected() < 1)
            return DbResult::failure(
                QStringLiteral("The module \"%1\" is missing; nothing was saved.").arg(it.key()));
    }
    return tx.commit();
}

QList<FinancialYear> financialYears()
{
    QList<FinancialYear> rows;
    QSqlQuery q;
    if (!q.exec(QStringLiteral("SELECT id, fy_label, start_date, end_date FROM financial_years "
                               "ORDER BY start_date DESC")))
        return rows;
    // Columns are read by position, in the order the SELECT lists them, and rows come latest start
    // first.
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate(),
                     q.value(3).toDate()});
    return rows;
}

QString financialYearText(const FinancialYear &year)
{
    // Gives the label, two spaces, then the start and end dates in brackets, each formatted by
    // Fmt::date.
    return QStringLiteral("%1  (%2 to %3)")
        .arg(year.label, Fmt::date(year.start), Fmt::date(year.end));
}

DbResult addFinancialYear(const QString &label, const QDate &start, const QDate &end)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("INSERT INTO financial_years (fy_label, start_date, end_date) "
                             "VALUES (:label, :start, :end)"));
    q.bindValue(QStringLiteral(":label"), label);
    q.bindValue(QStringLiteral(":start"), start);
    q.bindValue(QStringLiteral(":end"), end);
    // The dates are bound as given, and the result is execQuery's outcome unchanged.
    return execQuery(q);
}

DbResult saveLogo(const QImage &image, const QString &fileName)
{
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit().
    QSaveFile file(ProgramFolder::file(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return DbResult::failure(QStringLiteral("Could not write %1: %2")
                                     .arg(file.fileName(), file.errorString()));
    if (!image.save(&file, "PNG")) {
        // Discards the temporary file, so a failed PNG encode leaves the previous logo in place.
        file.cancelWriting();
        return DbResult::failure(QStringLiteral("Could not write %1.").arg(file.fileName()));
    }
    if (!file.commit())
        return DbResult::failure(QStringLiteral("Could not write %1: %2")
                                     .arg(file.fileName(), file.errorString()));
    return DbResult::success();
}

} // namespace DevSettings
