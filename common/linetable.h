#pragma once

#include "common/gstline.h"
#include "common/typednumber.h"
#include "common/valuelists.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QStringListModel;
class QTableWidget;

// The line table of a document entry window (tax invoice, purchase bill,
// estimate, purchase order, delivery challan): owns the rows of one
// QTableWidget. Each row holds an item-name line edit whose completer offers
// the item names, a unit combo and, on taxed documents, a GST-rate combo.
// An item name fills its row through the window's callback and Return
// appends a row, as Config::triggers says; a row whose item name is empty
// shows no amounts and adds nothing to the totals; every change recomputes
// the rows by the GST line arithmetic (untaxed documents: total = qty ×
// rate) and emits the totals.
//
// The window is the table's event filter and passes the table's events to
// eventFilter below, which keeps the Return rule here.
//
// Keep it as a member of the window (a std::unique_ptr or by value), never as
// a QObject child: it then goes, with every connection it made, before the
// window's widgets are deleted, so no signal of a dying cell reaches the
// window.
class LineTable : public QObject {
    Q_OBJECT

public:
    // What a column holds.
    enum class Cell {
        Serial,  // row + 1
        Item,    // the item-name line edit
        Code,    // HSN/SAC code: typed, or filled by an item pick
        Qty,     // typed figure
        Unit,    // unit combo
        Rate,    // typed figure, or filled by an item pick
        GstRate, // GST-rate combo: the document is taxed
        Stock,   // read-only, filled by an item pick ("0.000" in a new row)
        Text,    // other typed text (an order line's "Specification")
        // Computed, 2 decimals; a document has those it shows.
        Base,
        Cgst,
        Sgst,
        Igst,
        Tax,
        Total,
    };
    struct Column {
        QString header;
        Cell cell;
    };

    // What an item pick fills; a part left empty leaves its cell alone. A
    // unit or GST rate that its combo lacks leaves the combo as it was.
    struct ItemFill {
        std::optional<QString> code;
        std::optional<QString> unit;
        std::optional<QString> gstRate; // as the combo writes it: "18"
        std::optional<QString> rate;    // as shown: "150.500"
        std::optional<QString> stock;   // as shown: "12.000"
    };

    // A stored line as the row shows it when a document is loaded. A unit or
    // GST rate that its combo lacks is added to that row's combo.
    struct RowTexts {
        QString item;
        QString code;
        QString qty;
        QString unit;
        QString rate;
        QString gstRate;
        QString stock;
        QString text;
    };

    // A row whose item name is not empty, read from its cells (figures by
    // GstLine::number: a text that is no number counts as 0).
    struct Line {
        int row = -1;
        QString item; // trimmed
        QString code; // trimmed
        double qty = 0;
        QString unit;
        double rate = 0;
        double gstRate = 0;
        QString stock;
        QString text;
    };

    // When an item name fills its row and where Return appends a row.
    enum class Triggers {
        // Choosing a name from the completer fills the row. Return in the item
        // cell, or leaving it, fills only when the name differs from the one
        // the row was last filled with (a loaded row: its stored name), so a
        // rate typed after a pick or a load stays. Return or Enter reaching
        // the table while its current row is the last appends a row.
        PickOrConfirm,
        // Only choosing a name from the completer fills the row; only Return
        // or Enter in the item cell of the last row appends a row (the
        // delivery challan).
        PickOnly,
    };

    struct Config {
        QList<Column> columns;
        Triggers triggers = Triggers::PickOrConfirm;
        QStringList units = UNIT_LIST;
        // The names the item completers offer; read once whenever the rows
        // are rebuilt (resetRows, loadRows) or reloadItemNames runs.
        std::function<QStringList()> itemNames;
        // What a name fills into its row; nothing when it names no item.
        std::function<std::optional<ItemFill>(const QString &name)> itemFill;
        // Whether the tax is IGST (inter-state) rather than CGST + SGST.
        std::function<bool()> interState;
        // A cell of the last row changed, typed or filled by an item pick,
        // appends a row when that row has an item name or a quantity (the
        // delivery challan: typing on the last line opens the next).
        bool growFromLastRow = false;
        // How the computed cells align their figures; none keeps the default.
        Qt::Alignment computedAlignment = {};
    };

    // The 13 columns of the tax invoice and the purchase bill: serial, item,
    // HSN/SAC code, quantity, unit, rate, base, GST rate, CGST, SGST, IGST,
    // tax and line total.
    static QList<Column> gstBillColumns();
    // Shows the totals in the five totals fields, 2 decimals each, the net
    // in whole rupees.
    static void showTotals(const GstLine::Totals &totals, QLineEdit *base, QLineEdit *cgst,
                           QLineEdit *sgst, QLineEdit *igst, QLineEdit *net);

    // Sets up the table's columns and look; the rows come with resetRows.
    LineTable(QTableWidget *table, Config config);
    ~LineTable() override;

    // Cuts the table to `count` empty rows, with fresh item names.
    void resetRows(int count = 2);
    // Rebuilds the table with one row per stored line (two empty rows when
    // there is none), with fresh item names, then recomputes.
    void loadRows(const QList<RowTexts> &rows);
    // Appends an empty row.
    void addRow();
    // Reads the item names again for every row's completer.
    void reloadItemNames();

    // Recomputes one row's cells; its amounts when it is a line.
    std::optional<GstLine::Amounts> recalculateRow(int row);
    // Recomputes every row and emits the totals.
    GstLine::Totals recalculate();

    QList<Line> lines() const;
    // Reads the lines' typed figures as a save does, into `check`: each
    // quantity and rate a number (an empty cell 0) within the figure bound,
    // each line's computed amounts and the lines' total (shown to the user
    // as `totalField`) within the amount bound. Refusals name the column
    // and the row.
    void checkFigures(TypedNumber::SaveCheck &check, const QString &totalField) const;
    int columnOf(Cell cell) const; // -1 when the table has no such column
    QLineEdit *itemEdit(int row) const;
    QComboBox *combo(int row, Cell cell) const;
    QString text(int row, int column) const;

    // The widgets of one row, each replacing the one there.
    void makeItemEdit(int row);
    void makeUnitCombo(int row);
    void makeGstCombo(int row);

    // The Return rule, for the table's events that the window passes on and
    // for the item cells' key presses; true when the event is used up.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void totalsChanged(const GstLine::Totals &totals);

private:
    void makeRow(int row);
    void fillItem(int row, const QString &name);
    void cellEdited(int row);
    int rowOf(const QWidget *cellWidget, int column) const;

    QPointer<QTableWidget> m_table;
    Config m_config;
    QStringListModel *m_names = nullptr; // shared by every row's completer
};
