#pragma once

class FakeService;
class PaymentEntryLedger;

// The "sales-invoices" listing as it stands after the payment entries the service holds: each
// invoice owes what it did less what the entries allocated to it, and the unpaid invoices a payment
// entry asks for (by its mode) leave out those with nothing left to pay.
namespace UnpaidInvoices {

// Answers GET /api/listing/sales-invoices from now on from the listing installed before, and tells
// the ledger what each invoice owes, so it refuses an entry that pays one past it.
void install(FakeService &service, PaymentEntryLedger &entries);

} // namespace UnpaidInvoices
