// Reads one password from standard input and prints its stored form.
#include "common/password.h"

#include <QTextStream>

int main()
{
    QTextStream in(stdin);
    QTextStream out(stdout);
    const QString password = in.readLine().trimmed();
    if (password.isEmpty())
        return 2;
    const QString stored = Password::hash(password);
    if (stored.isEmpty())
        return 1;
    out << stored << Qt::endl;
    return 0;
}
