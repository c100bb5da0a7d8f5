#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <Qt>

// How one cell looks. An empty format leaves the cell in the sheet's default style.
class CellFormat {
public:
    CellFormat &setBold(bool on = true);
    CellFormat &setFontSize(double points);
    CellFormat &setFontColor(const QColor &colour);
    CellFormat &setFill(const QColor &colour); // solid fill
    CellFormat &setThinBorder(bool on = true); // all four sides
    // Horizontal (left, centre, right) and vertical (top, centre, bottom) alignment.
    CellFormat &setAlignment(Qt::Alignment alignment);
    CellFormat &setNumberFormat(const QString &format); // e.g. "#,##0.00"
    CellFormat &setWrap(bool on = true);                // text wrapped in the cell

    bool bold() const { return m_bold; }
    double fontSize() const { return m_fontSize; }
    QColor fontColor() const { return m_fontColor; }
    QColor fill() const { return m_fill; }
    bool thinBorder() const { return m_border; }
    Qt::Alignment alignment() const { return m_alignment; }
    QString numberFormat() const { return m_numberFormat; }
    bool wrap() const { return m_wrap; }

    bool isEmpty() const { return key().isEmpty(); }
    // Equal keys, equal looks: one style per key in the saved file.
    QString key() const;

private:
    bool m_bold = false;
    double m_fontSize = 0; // 0: the sheet's default size
    QColor m_fontColor;    // invalid: default
    QColor m_fill;         // invalid: none
    bool m_border = false;
    Qt::Alignment m_alignment;
    QString m_numberFormat;
    bool m_wrap = false;
};

// A one-sheet .xlsx workbook, built in memory and written by saveAs().
// Rows and columns count from 1 (A = 1); cells can also be named as text ("B7").
// Texts are always stored as strings, so a text that starts with "=" stays text;
// only writeFormula() stores a formula.
class Workbook {
public:
    bool write(int row, int column, const QString &text, const CellFormat &format = {});
    bool write(int row, int column, double number, const CellFormat &format = {});
    bool write(int row, int column, int number, const CellFormat &format = {});
    bool write(const QString &cell, const QString &text, const CellFormat &format = {});
    bool write(const QString &cell, double number, const CellFormat &format = {});
    bool write(const QString &cell, int number, const CellFormat &format = {});
    // A formula such as "=SUM(C5:C9)"; `cached` is the value shown until the
    // reader recalculates.
    bool writeFormula(int row, int column, const QString &formula, const CellFormat &format = {},
                      double cached = 0);

    // Merges a range; the first cell keeps what is (or will be) written into it.
    bool merge(int firstRow, int firstColumn, int lastRow, int lastColumn,
               const CellFormat &format = {});
    bool merge(const QString &range, const CellFormat &format = {}); // "A1:E1"
    // A text written into the first cell of a range merged across one row.
    bool writeMerged(int row, int firstColumn, int lastColumn, const QString &text,
                     const CellFormat &format = {});

    bool setColumnWidth(int column, double width);
    bool setColumnWidth(int firstColumn, int lastColumn, double width);

    // Writes the file; false when it cannot be written.
    bool saveAs(const QString &path) const;

    // "B7" -> row 7, column 2. False for anything that is no cell name of a sheet.
    static bool parseCell(const QString &cell, int *row, int *column);
    static QString cellName(int row, int column);

private:
    struct Cell {
        enum Kind { Text, Number, Formula } kind = Text;
        QString text;
        double number = 0;
        CellFormat format;
    };
    struct Range {
        int firstRow, firstColumn, lastRow, lastColumn;
        CellFormat format;
    };
    bool put(int row, int column, Cell cell);

    QMap<QPair<int, int>, Cell> m_cells;
    QList<Range> m_merges;
    QMap<int, double> m_widths;
};

// The shared look of the program's sheets.
namespace SheetStyle {
CellFormat title(double points);                 // bold, 13 or 14 pt
CellFormat bold();                               // company or period row
CellFormat header();                             // bold, #d0d0d0 fill, thin border, centred
CellFormat bordered();                           // data cells
CellFormat amount();                             // bordered, "#,##0.00"
CellFormat quantity();                           // bordered, "#,##0.000"
CellFormat total(const QColor &fill);            // bold, bordered, filled, "#,##0.00"
} // namespace SheetStyle
