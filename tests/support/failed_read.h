#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QWidget;

// A table renamed away while the object lives, so that every statement that
// reads it fails with the driver's `relation "<table>" does not exist`;
// renamed back when the object goes.
class TableAway {
public:
    explicit TableAway(const QString &table);
    ~TableAway();
    TableAway(const TableAway &) = delete;
    TableAway &operator=(const TableAway &) = delete;
    bool ok() const { return m_ok; }

private:
    QString m_table;
    bool m_ok = false;
};

// What a window shows: the value of each named field, combo, date, check
// box and label, every cell of its tables (cell widgets included) and which
// buttons are enabled, one "name=value" text each. Two calls give the same
// list when nothing visible changed.
QStringList formState(const QWidget *window);

// A document whose parts cannot all be read is not shown in part. With
// `table` unreadable, `loadOther` must bring exactly one "Error" carrying the
// driver's text and leave the form as `loadShown` left it; once the table is
// back, `write` (Update, where the window has one) must leave the rows of
// `stored` as they were, so the shown document stayed the current one.
struct FailedRead {
    const QWidget *window = nullptr;
    std::function<void()> loadShown;
    std::function<void()> loadOther;
    QString table;
    QString stored;
    QVariantMap storedBinds;
    std::function<void()> write;
};
void checkFailedRead(const FailedRead &c);
