#pragma once

#include <QString>

// The company's own profile, as printouts and workbooks show it.
struct CompanyInfo {
    QString company_name;
    QString address;
    QString phone;
    QString gst;
    QString email;
    QString website;
};

class AppSettings {
public:
    // The first company_settings row; six empty texts when there is none or
    // the statement fails.
    static CompanyInfo getCompanyInfo();
};
