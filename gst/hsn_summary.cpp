/*
 * Builds the HSN summary's rows from invoice lines, then turns the table's texts back into a
 * return JSON and a sheet. groups folds consecutive lines with the same group number into one
 * Group, adding up quantity and GstLine amounts. rowTexts and totalTexts format the groups for the
 * table. buildReturn and writeSheet work only from the displayed strings, so the files carry the
 * rounding of the texts. The Column enum fixes the ten column positions that all of these share.
 */
#include "gst/hsn_summary.h"

#include "common/format.h"
#include "common/typednumber.h"
#include "common/workbook.h"
#include "common/workbook_export.h"

#include <QJsonArray>

namespace HsnSummary {
namespace {
// Count is the number of columns, 10, and sizes the rows and loops below.
enum Column { Code, Description, Unit, Qty, Taxable, CgstRate, Cgst, SgstRate, Sgst, Igst, Count };

bool isNumberColumn(int column)
{
    return column == Qty || column == Taxable || column == Cgst || column == Sgst ||
           column == Igst;
}

// CGST and SGST each take half the rate, shown to one decimal: 18 gives "9.0%" and 5 gives "2.5%".
QString halfRate(double taxPercent)
{
    return QString::number(taxPercent * 0.5, 'f', 1) + QLatin1Char('%');
}
} // namespace

QStringList headers()
{
    return {QStringLiteral("HSN Code"),  QStringLiteral("Description"),   QStringLiteral("UOM"),
            QStringLiteral("Total Qty"), QStringLiteral("Taxable Value"), QStringLiteral("CGST Rate"),
            QStringLiteral("CGST Amt"),  QStringLiteral("SGST Rate"),     QStringLiteral("SGST Amt"),
            QStringLiteral("IGST Amt")};
}

QList<Group> groups(const QList<Line> &lines)
{
    QList<Group> result;
    int current = 0;
    for (const Line &line : lines) {
        // A new group starts at the first line and whenever the number changes. This relies on the
        // lines arriving grouped: a group number that reappears after another would make a second
        // Group.
        if (result.isEmpty() || line.group != current) {
            current = line.group;
            Group g;
            g.hsnCode = line.hsnCode;
            g.itemName = line.itemName;
            g.uom = line.uom;
            g.taxPercent = line.taxPercent;
            result << g;
        }
        Group &g = result.last();
        g.qty += line.qty;
        g.amounts.add(GstLine::compute(line.qty, line.rate, line.taxPercent, line.interState));
    }
    return result;
}

QStringList rowTexts(const Group &g)
{
    const QString rate = halfRate(g.taxPercent);
    const GstLine::Totals &a = g.amounts;
    return {g.hsnCode,          g.itemName,          g.uom, Fmt::qty(g.qty), Fmt::amount(a.base()),
            rate,               Fmt::amount(a.cgst()), rate, Fmt::amount(a.sgst()),
            Fmt::amount(a.igst())};
}

QStringList totalTexts(const QList<Group> &groups)
{
    GstLine::Totals sum;
    for (const Group &g : groups)
        sum.add(g.amounts);
    // QStringList(Count) makes ten empty strings, so the columns not set below, unit and quantity
    // among them, print blank.
    QStringList texts(Count);
    texts[Code] = QStringLiteral("Total");
    texts[Taxable] = Fmt::amount(sum.base());
    texts[Cgst] = Fmt::amount(sum.cgst());
    texts[Sgst] = Fmt::amount(sum.sgst());
    texts[Igst] = Fmt::amount(sum.igst());
    return texts;
}

QJsonObject buildReturn(const QString &companyGstin, const QString &period,
                        const QList<QStringList> &dataRows)
{
    QJsonArray entries;
    for (int n = 0; n < dataRows.size(); ++n) {
        const QStringList &row = dataRows.at(n);
        // TypedNumber::orZero reads each figure back from its shown text.
        const auto number = [&row](int column) { return TypedNumber::orZero(row.value(column)); };
        QJsonObject entry;
        // Entries are numbered from 1 in table order.
        entry.insert(QStringLiteral("num"), n + 1);
        entry.insert(QStringLiteral("hsn_sc"), row.value(Code));
        entry.insert(QStringLiteral("desc"), row.value(Description));
        // "OTH" is written only for a row that has no unit column at all; a unit cell that is
        // present but empty is written empty.
        entry.insert(QStringLiteral("uqc"), row.size() > Unit ? row.at(Unit) : QStringLiteral("OTH"));
        entry.insert(QStringLiteral("qty"), number(Qty));
        entry.insert(QStringLiteral("txval"), number(Taxable));
        entry.insert(QStringLiteral("camt"), number(Cgst));
        entry.insert(QStringLiteral("samt"), number(Sgst));
        entry.insert(QStringLiteral("iamt"), number(Igst));
        entry.insert(QStringLiteral("csamt"), 0);
        entries.append(entry);
    }
    QJsonObject root;
    root.insert(QStringLiteral("gstin"), companyGstin);
    root.insert(QStringLiteral("fp"), period);
    root.insert(QStringLiteral("hsn_summary"), entries);
    return root;
}

void writeSheet(Workbook &book, const QString &title, const QList<QStringList> &tableRows)
{
    book.writeMerged(1, 1, Count, title, SheetStyle::title(13));
    const QStringList captions = headers();
    const CellFormat header = SheetStyle::header();
    for (int c = 0; c < Count; ++c)
        book.write(3, c + 1, captions.at(c), header);

    const CellFormat text = SheetStyle::bordered();
    const CellFormat number = SheetStyle::amount(); // the quantity too: two decimals
    for (int r = 0; r < tableRows.size(); ++r) {
        // The last row is treated as the Total row and written in the header format.
        const bool total = r == tableRows.size() - 1;
        const QStringList &cells = tableRows.at(r);
        for (int c = 0; c < Count; ++c) {
            // The Total row's empty quantity cell becomes a 0 like any number cell.
            if (isNumberColumn(c))
                book.write(r + 4, c + 1, SheetValue::number(cells.value(c)), total ? header : number);
            else
                book.write(r + 4, c + 1, cells.value(c), total ? header : text);
        }
    }
    // One width per column, in Column order.
    const double widths[Count] = {12, 25, 8, 12, 14, 10, 12, 10, 12, 12};
    for (int c = 0; c < Count; ++c)
        book.setColumnWidth(c + 1, widths[c]);
}

} // namespace HsnSummary
