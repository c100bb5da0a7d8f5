#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The rows of a fixed query on the test database, each row's columns as
// texts (NULL empty) joined by "|"; one "query failed: …" row on failure.
QStringList rowsOf(const QString &sql, const QVariantMap &binds = {});
