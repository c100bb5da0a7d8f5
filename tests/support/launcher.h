#pragma once

#include "app/mainwindow.h"

#include <QLineEdit>
#include <QPushButton>

// Logs in at the launcher as the user would: both fields typed, then Login.
inline void typeLogin(MainWindow &w, const QString &name, const QString &password)
{
    w.findChild<QLineEdit *>("usernameEdit")->setText(name);
    w.findChild<QLineEdit *>("passwordEdit")->setText(password);
    w.findChild<QPushButton *>("submit_btn")->click();
}
