#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

// Small readers and pokes for driving the master grids through their object names.
namespace GridTest {

inline QTableWidget *table(QWidget *w, const char *name)
{
    auto *t = w->findChild<QTableWidget *>(name);
    Q_ASSERT(t);
    return t;
}

inline void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QAbstractButton *>(name);
    Q_ASSERT(b);
    b->click();
}

inline QString label(QWidget *w, const char *name) { return w->findChild<QLabel *>(name)->text(); }

inline QString cell(QTableWidget *t, int row, int column)
{
    if (auto *combo = qobject_cast<QComboBox *>(t->cellWidget(row, column)))
        return combo->currentText();
    return t->item(row, column) ? t->item(row, column)->text() : QStringLiteral("<none>");
}

inline QStringList column(QTableWidget *t, int column)
{
    QStringList texts;
    for (int r = 0; r < t->rowCount(); ++r)
        texts << cell(t, r, column);
    return texts;
}

inline int rowOf(QTableWidget *t, const QString &name)
{
    return int(column(t, 0).indexOf(name));
}

inline QLineEdit *openEditor(QTableWidget *t)
{
    for (QLineEdit *editor : t->viewport()->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Types into a cell as the user would: the cell made current (in edit mode
// that opens its editor and closes the one before), the text typed, the
// editor left open, so Update has to take what it holds.
inline void typeInto(QTableWidget *t, int row, int column, const QString &text)
{
    t->setCurrentCell(row, column);
    if (!openEditor(t))
        t->editItem(t->item(row, column));
    QLineEdit *editor = openEditor(t);
    QVERIFY2(editor, "no cell editor opened");
    editor->setText(text);
}

inline void setCell(QTableWidget *t, int row, int column, const QString &text)
{
    t->item(row, column)->setText(text);
}

inline void choose(QTableWidget *t, int row, int column, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(t->cellWidget(row, column));
    Q_ASSERT(combo);
    combo->setCurrentIndex(combo->findText(text));
}

inline bool editable(QTableWidget *t, int row, int column)
{
    return t->item(row, column)->flags().testFlag(Qt::ItemIsEditable);
}

} // namespace GridTest
