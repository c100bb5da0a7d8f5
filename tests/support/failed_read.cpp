/*
 * Checks that a document load which fails partway leaves the window and the stored rows as they
 * were. TableAway renames a table aside for its own lifetime, and formState turns a window into
 * one "name=value" line per visible value. checkFailedRead runs the FailedRead callbacks in a
 * fixed order: loadShown must raise no prompt; then the form and the stored rows are snapshotted;
 * loadOther runs while the table is away; and after the table is back, the prompts, the form and,
 * when write is set, the stored rows are compared.
 */
#include "support/failed_read.h"

#include "support/recorders.h"
#include "support/rows_of.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

TableAway::TableAway(const QString &table) : m_table(table)
{
    // m_ok records whether the rename worked, so the destructor renames back only a table it
    // actually moved.
    m_ok = TestDb::ddl(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(m_table));
}

TableAway::~TableAway()
{
    // A destructor cannot fail a test, so a failed rename back is only logged, and the table stays
    // under its "_away" name.
    if (m_ok && !TestDb::ddl(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(m_table)))
        qWarning("table %s could not be renamed back", qPrintable(m_table));
}

namespace {
// The value a widget shows; false for widgets that show none.
bool valueOf(const QWidget *w, QString &value)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        value = e->text();
    else if (const auto *t = qobject_cast<const QTextEdit *>(w))
        value = t->toPlainText();
    else if (const auto *p = qobject_cast<const QPlainTextEdit *>(w))
        value = p->toPlainText();
    else if (const auto *c = qobject_cast<const QComboBox *>(w))
        value = c->currentText();
    else if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        value = s->text();
    else if (const auto *l = qobject_cast<const QLabel *>(w))
        value = l->text();
    else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        value = QStringLiteral("%1%2").arg(b->isEnabled() ? "on" : "off",
                                           b->isCheckable() && b->isChecked() ? " checked" : "");
    else
        return false;
    return true;
}
} // namespace

QStringList formState(const QWidget *window)
{
    QStringList state;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        // Unnamed widgets and Qt's internal "qt_" children are left out, so the list holds only
        // the form's own fields.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        QString value;
        if (valueOf(w, value)) {
            state << name + QLatin1Char('=') + value;
            continue;
        }
        const auto *t = qobject_cast<const QTableWidget *>(w);
        if (!t)
            continue;
        // The row count is listed before the cells, so a table that lost rows differs even when
        // the remaining cells match.
        state << QStringLiteral("%1=%2 rows").arg(name).arg(t->rowCount());
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                QString cell;
                // A cell widget wins over the item under it; a cell with neither shows as an empty
                // value.
                if (const QWidget *inCell = t->cellWidget(r, c))
                    valueOf(inCell, cell);
                else if (const QTableWidgetItem *item = t->item(r, c))
                    cell = item->text();
                state << QStringLiteral("%1[%2,%3]=%4").arg(name).arg(r).arg(c).arg(cell);
            }
    }
    return state;
}

void checkFailedRead(const FailedRead &c)
{
    PromptRecorder prompts;
    c.loadShown();
    QCOMPARE(prompts.count(), 0);
    const QStringList shown = formState(c.window);
    const QStringList stored = rowsOf(c.stored, c.storedBinds);
    {
        // The inner scope renames the table back before the prompts are checked and before write
        // runs against it.
        TableAway away(c.table);
        // If QVERIFY fails it returns from the function, and the destructor of away still renames
        // the table back.
        QVERIFY(away.ok());
        c.loadOther();
    }
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.last().title, QString("Error"));
    // The message must quote the table name as the driver's error does, for example "orders"
    // inside it.
    QVERIFY2(prompts.last().text.contains(QStringLiteral("\"%1\"").arg(c.table)),
             qPrintable(prompts.dump()));
    QCOMPARE(formState(c.window), shown);
    if (c.write) {
        c.write();
        QCOMPARE(rowsOf(c.stored, c.storedBinds), stored);
    }
}
