#pragma once

#include "app/appsettings.h"
#include "common/transaction.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

// One row of `modules`.
struct ModuleSwitch {
    QString name;
    bool enabled = false;
};

// One row of `financial_years`.
struct FinancialYear {
    int id = 0;
    QString label;
    QDate start;
    QDate end;
};

// What the developer settings keep: company profile, module switches,
// financial years and the two logo files.
namespace DevSettings {

// Updates the company_settings row with id 1; a missing row is an error.
DbResult saveCompany(const CompanyInfo &info);

// Every module row as the server returns it; empty when the statement fails.
QList<ModuleSwitch> moduleSwitches();
// Sets is_enabled by exact module name, in ascending order of name, in one
// transaction; a name without a row fails the whole save and is named.
DbResult saveModules(const QMap<QString, bool> &states);

// Every financial year, latest start first; empty when the statement fails.
QList<FinancialYear> financialYears();
// "26-27  (01-04-2026 to 31-03-2027)"
QString financialYearText(const FinancialYear &year);
DbResult addFinancialYear(const QString &label, const QDate &start, const QDate &end);

// Writes `image` as PNG to the program folder under `fileName`, replacing the
// old file only once the new one is complete.
DbResult saveLogo(const QImage &image, const QString &fileName);

} // namespace DevSettings
