/*
 * Wires an entry window's party block to its completers and moves a party between the widgets and
 * a DocumentParty::Block. attachCompleters must run first, because reloadNames and reloadGstins
 * only replace the list of a completer the field already has. A pick looks the party up by name or
 * by GSTIN and fills the block through fill or fillFromGstin. read is the reverse of fill: it
 * trims each field and turns the radios into the type text. The address goes through addressText
 * and setAddressText, whichever of the two text widgets it is.
 */
#include "common/party_fields.h"

#include "common/line_text.h"

#include <QAbstractButton>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTextEdit>

namespace {
QCompleter *makeCompleter(QLineEdit *edit)
{
    // Parented to the edit, so the completer is deleted with the field.
    auto *completer = new QCompleter(edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    edit->setCompleter(completer);
    LineText::showPicksFromBeginning(edit);
    return completer;
}

void setList(QLineEdit *edit, const QStringList &values)
{
    // Without attachCompleters the field has no completer and the values are dropped.
    if (QCompleter *completer = edit->completer())
        completer->setModel(new QStringListModel(values, completer));
}
} // namespace

void PartyFields::attachCompleters(QObject *window) const
{
    // The lambdas keep a copy, so the pointers and showName stay usable after this PartyFields
    // goes out of scope; `window` as the context object ends the connections when it is destroyed.
    const PartyFields fields = *this;
    QObject::connect(makeCompleter(name), qOverload<const QString &>(&QCompleter::activated),
                     window, [fields](const QString &picked) {
                         // A picked name that is no longer stored finds nothing and leaves the
                         // fields as they are.
                         if (const auto party = DocumentParty::byName(fields.kind, picked))
                             fields.fill(*party);
                     });
    QObject::connect(makeCompleter(gst), qOverload<const QString &>(&QCompleter::activated),
                     window, [fields](const QString &picked) {
                         if (const auto party = DocumentParty::byGstin(fields.kind, picked))
                             fields.fillFromGstin(*party);
                     });
}

void PartyFields::reloadNames() const { setList(name, DocumentParty::names(kind)); }

void PartyFields::reloadGstins() const { setList(gst, DocumentParty::gstins(kind)); }

void PartyFields::fill(const DocumentParty::Block &b) const
{
    if (showName)
        showName(b.name);
    LineText::set(gst, b.gstNo);
    setAddressText(b.address);
    LineText::set(phone, b.phone);
    LineText::set(email, b.email);
    LineText::set(vendor, b.vendorId);
    (b.type == QLatin1String("IGST") ? igst : local)->setChecked(true);
}

void PartyFields::fillFromGstin(const DocumentParty::Block &b) const
{
    if (showName)
        showName(b.name);
    else
        LineText::set(name, b.name);
    setAddressText(b.address);
    LineText::set(phone, b.phone);
    LineText::set(gst, b.gstNo);
}

void PartyFields::clear() const
{
    for (QLineEdit *edit : {name, gst, phone, email, vendor})
        edit->clear();
    setAddressText(QString());
    local->setChecked(true);
}

DocumentParty::Block PartyFields::read() const
{
    return {name->text().trimmed(),
            gst->text().trimmed(),
            addressText().trimmed(),
            phone->text().trimmed(),
            email->text().trimmed(),
            vendor->text().trimmed(),
            interState() ? QStringLiteral("IGST") : QStringLiteral("Local")};
}

bool PartyFields::interState() const { return igst->isChecked(); }

QString PartyFields::addressText() const
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(address))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(address))
        return rich->toPlainText();
    return QString();
}

void PartyFields::setAddressText(const QString &text) const
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(address))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(address))
        rich->setPlainText(text);
}
