#pragma once

// Events of the point of sale on the app-wide event bus. Each is an immutable value: two events of
// one type are equal when their fields are.

// The current sale's cart changed: re-validate the sale.
struct ValidateTransaction
{
    bool operator==(const ValidateTransaction &) const = default;
};

// The lines of a return against an invoice changed: re-validate the return.
struct ValidateReturnInvoiceTransaction
{
    bool operator==(const ValidateReturnInvoiceTransaction &) const = default;
};

// A shift was opened (true) or closed (false).
struct POSShiftStateChangedEvent
{
    bool isOpen = false;
    bool operator==(const POSShiftStateChangedEvent &) const = default;
};

// Open the customer picker's search dialog.
struct POSSelectCustomerEvent
{
    bool operator==(const POSSelectCustomerEvent &) const = default;
};

// Show the details of the chosen customer.
struct POSDetailsCustomerEvent
{
    bool operator==(const POSDetailsCustomerEvent &) const = default;
};

// Open the new-customer form.
struct POSCreateNewCustomerEvent
{
    bool operator==(const POSCreateNewCustomerEvent &) const = default;
};
