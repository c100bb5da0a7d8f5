#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Reads back the first sheet of an .xlsx file written by the program, so
// tests can check what a user would see in it: values, merges, widths and
// each cell's look. Uses `unzip` and parses the sheet XML.
struct XlsxStyle {
    bool bold = false;
    double size = 0;
    QString fontColor;  // "#rrggbb", empty for the default
    QString fill;       // solid fill "#rrggbb", empty for none
    bool thinBorder = false; // thin on all four sides
    QString alignment;  // horizontal: "", "left", "center", "right"
    QString numberFormat; // "" for General
    bool wrap = false;    // text wrapped
};

struct XlsxCell {
    bool exists = false;
    bool isString = false;
    bool isNumber = false;
    bool isBlank = false;   // styled but without a value
    QString text;           // a string's text, or the stored number as written
    double number = 0;
    QString formula;        // without the leading "="
    XlsxStyle style;
};

class XlsxSheet {
public:
    // Empty error on success.
    QString load(const QString &path);

    XlsxCell cell(const QString &ref) const;
    XlsxCell cell(int row, int column) const;
    // The shown texts of one row, columns 1 to `lastColumn`: strings as they
    // are, numbers in their shortest form, missing and blank cells empty.
    QStringList row(int row, int lastColumn) const;
    int lastRow() const { return m_lastRow; }
    QStringList merges() const { return m_merges; }
    // A column's width as the program set it (0 when not set).
    double width(int column) const;

private:
    struct Raw {
        QString type, value, formula;
        int style = 0;
    };
    QHash<QString, Raw> m_cells;
    QStringList m_strings;
    QList<XlsxStyle> m_styles;
    QStringList m_merges;
    QHash<int, double> m_widths;
    int m_lastRow = 0;
};
