/*
 * Builds the three fixed descriptions of the pending-payment windows. The customer and job-work
 * descriptions start as copies of the supplier one and overwrite only what differs. Any field they
 * leave alone keeps the supplier's value: modes for customers, and the no-party message and reset
 * flags for job work. Each description is built once, on first use, and handed out by reference
 * from then on.
 */
#include "payments/pending_kind.h"

#include "common/valuelists.h"

namespace {

QStringList historyHeaders(const QString &number, const QString &party)
{
    return {number, "Date", party, "Amount", "Mode"};
}

PendingKind makeSupplier()
{
    PendingKind k;
    k.document = PendingKind::PurchaseBill;
    k.partyPlaceholder = "-- Select Supplier --";
    k.allParties = "All Suppliers";
    k.pendingHeaders = {"Select", "Bill No", "Bill Date", "Supplier Name", "Amount", "Days Pending"};
    k.historyHeaders = historyHeaders("Voucher No", "Supplier");
    k.modes = MODE_LIST;
    k.idProperty = "purchase_id";
    k.numberProperty = "bill_no";
    k.dateProperty = "bill_date";
    k.selectedTotalLabel = "selected_total_lbl";
    k.grandTotalLabel = "grand_total_lbl";
    k.tdsCaption = "TDS Amount";
    k.noPartyMessage = "Please select a supplier.";
    k.nothingTickedMessage = "No bills selected.";
    k.aboveTotalMessage = "The amount is more than the %1 pending on the selected bills.";
    k.savedMessage = "Payment saved for %1 bill(s).";
    k.referenceKind = PaymentRef::Kind::SupplierVoucher;
    k.voucherKind = Voucher::Kind::SupplierPayment;
    return k;
}

PendingKind makeCustomer()
{
    // Fields not set below stay the supplier's, including the modes, the total-label names, the
    // TDS caption and the message "No bills selected.".
    PendingKind k = makeSupplier();
    k.document = PendingKind::TaxInvoice;
    k.partyPlaceholder = "-- Select Customer --";
    k.allParties = "All Customers";
    // Only the party column's header changes; the other five pending headers stay the supplier's.
    k.pendingHeaders[3] = "Customer Name";
    k.historyHeaders = historyHeaders("Receipt No", "Customer");
    k.idProperty = "invoice_id";
    k.numberProperty = "invoice_no";
    k.dateProperty = "invoice_date";
    k.resetClearsNet = false;
    k.resetEmptiesHistory = true;
    k.noPartyMessage = "Please select a customer.";
    k.aboveTotalMessage = "The amount is more than the %1 pending on the selected invoices.";
    k.savedMessage = "Payment received for %1 invoice(s).";
    k.referenceKind = PaymentRef::Kind::CustomerReceipt;
    k.voucherKind = Voucher::Kind::CustomerReceipt;
    k.reprintTotalOnly = true;
    return k;
}

PendingKind makeJobWork()
{
    // Job work keeps the supplier's no-party message, "Please select a supplier.", and the
    // supplier's Reset behaviour.
    PendingKind k = makeSupplier();
    k.document = PendingKind::GoodsReceipt;
    k.pendingHeaders = {"Select", "Invoice No", "Invoice Date", "Company Name", "Amount", "Days"};
    // Five widths for six columns: the sixth column, "Days", stretches.
    k.pendingWidths = {50, 120, 100, 200, 100};
    k.modes = OUTSOURCE_MODE_LIST;
    k.idProperty = "grn_id";
    k.numberProperty = "inv_no";
    k.dateProperty = "inv_date";
    k.selectedTotalLabel = "select_total_amt";
    k.grandTotalLabel = "grandtotal_amt";
    k.tdsCaption = "TDS";
    k.nothingTickedMessage = "No invoices selected.";
    k.aboveTotalMessage = "The amount is more than the %1 pending on the selected invoices.";
    k.savedMessage = "Payment saved for %1 invoice(s).";
    k.referenceKind = PaymentRef::Kind::OutsourceVoucher;
    k.voucherKind = Voucher::Kind::OutsourcePayment;
    return k;
}
} // namespace

const PendingKind &PendingKind::supplier()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // returned reference stays valid.
    static const PendingKind kind = makeSupplier();
    return kind;
}

const PendingKind &PendingKind::customer()
{
    static const PendingKind kind = makeCustomer();
    return kind;
}

const PendingKind &PendingKind::jobWork()
{
    static const PendingKind kind = makeJobWork();
    return kind;
}
