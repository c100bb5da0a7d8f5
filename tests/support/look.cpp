/*
 * Runs a window check on every page a user could see: once as shown, then with each visible tab
 * widget switched to each of its other pages, putting back the page each had. unfit adds the
 * editors of the first row of every visible, non-empty table to the fit check; Scope::found puts a
 * line per recorded prompt before the check's findings.
 */
#include "support/look.h"

#include "support/readable.h"

#include <QTabWidget>
#include <QTableWidget>
#include <functional>

namespace {
// A check of the window as shown, then once more on every other page of its
// tab widgets; each finding once.
QStringList onEveryPage(QWidget *window, const std::function<QStringList(QWidget *)> &check)
{
    QStringList found = check(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == shown)
                continue;
            tabs->setCurrentIndex(page);
            found << check(window);
        }
        tabs->setCurrentIndex(shown);
    }
    // A widget outside the tabs is found again on every page, hence the duplicates.
    found.removeDuplicates();
    return found;
}
} // namespace

namespace Look {

QStringList unfit(QWidget *window)
{
    return onEveryPage(window, [](QWidget *w) {
        QStringList unfit = Fit::window(w);
        for (QTableWidget *table : w->findChildren<QTableWidget *>())
            if (table->isVisibleTo(w) && table->rowCount() > 0)
                unfit << Fit::cellEditors(table, 0);
        return unfit;
    });
}

QStringList unreadable(QWidget *window) { return onEveryPage(window, &Readable::window); }

QStringList Scope::found(QWidget *window, Check check) const
{
    QStringList found;
    for (const PromptRequest &request : prompts.requests)
        found << QStringLiteral("asked \"%1: %2\"").arg(request.title, request.text);
    if (!window)
        return found << QStringLiteral("no window");
    return found << check(window);
}

} // namespace Look
