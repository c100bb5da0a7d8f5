/*
 * Reads the company profile from the first company_settings row into a CompanyInfo; every field
 * stays empty when the statement fails or the table has no rows.
 */
#include "app/appsettings.h"

#include <QSqlQuery>
#include <QVariant>

CompanyInfo AppSettings::getCompanyInfo()
{
    CompanyInfo info;
    QSqlQuery q;
    if (q.exec(QStringLiteral(
            "SELECT company_name, address, phone, gst, email, website FROM company_settings LIMIT 1")) &&
        q.next()) {
        info.company_name = q.value(0).toString();
        info.address = q.value(1).toString();
        info.phone = q.value(2).toString();
        info.gst = q.value(3).toString();
        info.email = q.value(4).toString();
        info.website = q.value(5).toString();
    }
    return info;
}
