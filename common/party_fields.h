#pragma once

#include "common/document_party.h"

#include <functional>

class QAbstractButton;
class QLineEdit;
class QObject;
class QWidget;

// The party block of an entry window's header: name, GSTIN, address (a
// QPlainTextEdit or QTextEdit), phone, e-mail, vendor id and the Local/IGST
// radios, with the two completers whose picks fill it.
struct PartyFields {
    DocumentParty::Kind kind = DocumentParty::Kind::Customer;
    QLineEdit *name = nullptr;
    QLineEdit *gst = nullptr;
    QWidget *address = nullptr;
    QLineEdit *phone = nullptr;
    QLineEdit *email = nullptr;
    QLineEdit *vendor = nullptr;
    QAbstractButton *local = nullptr;
    QAbstractButton *igst = nullptr;
    // How a pick puts the party's stored name into the name field; by
    // default its text is set.
    std::function<void(const QString &name)> showName;

    // Gives the name and GSTIN fields their completers (case-insensitive,
    // matching anywhere; filled by reloadNames and reloadGstins). Picking a
    // name fills the whole block and the radios from that party; picking a
    // GSTIN fills name, address, phone and GSTIN only. Typing without
    // picking fills nothing.
    void attachCompleters(QObject *window) const;
    void reloadNames() const;
    void reloadGstins() const;

    // The whole block as stored (the name through showName; without it the
    // name stays as the completer put it): "IGST" exactly checks IGST, any
    // other type Local.
    void fill(const DocumentParty::Block &block) const;
    // Name, address, phone and GSTIN; e-mail, vendor id and radios stay.
    void fillFromGstin(const DocumentParty::Block &block) const;
    // Empty fields, Local checked.
    void clear() const;
    // The fields trimmed, the type "IGST" or "Local" from the radios.
    DocumentParty::Block read() const;
    bool interState() const;

    QString addressText() const;
    void setAddressText(const QString &text) const;
};
