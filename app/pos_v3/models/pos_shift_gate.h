#pragma once

// Whether a new record may still go into its shift, as far as the till knows.
enum class POSShiftGate {
    Open,
    // A close of the shift is under way on this till.
    Closing,
    // A close went and its answer never came: the service may hold the shift closed.
    MayBeClosed,
    Closed,
};

// What the till holds of a shift's earlier closes besides the shift itself.
struct POSCloseMarks
{
    // A close went unanswered: the service may hold the shift closed.
    bool unanswered = false;
    // After a refusal the cashier kept the shift open, so records go into it again.
    bool keptOpen = false;
};

// What a write of a new record into a shift came to: stored, or kept out by its shift's gate.
struct POSShiftWrite
{
    POSShiftGate gate = POSShiftGate::Open;

    [[nodiscard]] bool stored() const { return gate == POSShiftGate::Open; }
    explicit operator bool() const { return stored(); }
};
