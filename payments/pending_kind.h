#pragma once

#include "common/paymentref.h"
#include "common/voucher.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What sets the three pending-bill payment windows apart: whose documents
// they list, the texts they show, the names of the properties each row's
// check box carries and of the total labels of their forms, and what their
// Reset clears. One window implementation (PendingPaymentWindow) runs all
// three from this description; the store picks its statements by `document`.
struct PendingKind {
    enum Document {
        PurchaseBill, // suppliers; purchases, purchase_payments
        TaxInvoice,   // customers; invoices, invoice_payments
        GoodsReceipt  // job-work suppliers; outsource_grn, outsource_payments
    };
    Document document = PurchaseBill;

    QString partyPlaceholder;    // first item of the party combo, data -1
    QString allParties;          // first item of the history filter, data -1
    QStringList pendingHeaders;  // six
    QStringList historyHeaders;  // five
    // Fixed widths of the pending table's first five columns, the last one
    // stretching; empty for the look with fitted columns and a stretched
    // party column.
    QList<int> pendingWidths;
    QStringList modes;

    // The four properties of each pending row's check box; `pending_amt` is
    // the same in all three.
    QByteArray idProperty;
    QByteArray numberProperty;
    QByteArray dateProperty;

    QString selectedTotalLabel;  // object names in the form
    QString grandTotalLabel;
    QString tdsCaption;          // the caption over the TDS field

    // What Reset, and the clean-up after a payment, clear besides the amount,
    // TDS and reference fields.
    bool resetClearsNet = true;       // else the net field keeps "0.00"
    bool resetEmptiesHistory = false;

    // Paying: the messages, the reference series and the voucher.
    QString noPartyMessage;      // "Please select a supplier."
    QString nothingTickedMessage;
    QString aboveTotalMessage;   // %1: the pending total of the ticked documents
    QString savedMessage;        // %1: how many documents were paid
    PaymentRef::Kind referenceKind = PaymentRef::Kind::SupplierVoucher;
    Voucher::Kind voucherKind = Voucher::Kind::SupplierPayment;
    // A reprinted customer receipt sums the rows into one "Total".
    bool reprintTotalOnly = false;

    static const PendingKind &supplier(); // purchase_payment_entry
    static const PendingKind &customer(); // sales_payment_followup
    static const PendingKind &jobWork();  // outsource_payment
};

// The property every pending row's check box carries its pending amount under.
inline constexpr char kPendingAmountProperty[] = "pending_amt";
