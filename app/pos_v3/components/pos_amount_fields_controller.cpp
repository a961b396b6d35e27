/*
 * Recomputes the paid and remaining amounts after a change of method, of text or of total. Those
 * three paths end in calculateRemaining, which writes the paid amount into its payment line and
 * then sums the lines. The error text depends on flags, so these are set before
 * remainingTextChanged tells the view to read it.
 */
#include "pos_v3/components/pos_amount_fields_controller.h"

#include "app_localizations.h"
#include "pos_v3/components/pos_amount_text.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/models/as_fixed_str.h"

#include <cmath>

POSAmountFieldsController::POSAmountFieldsController(POSPaymentLinesPtr paymentLines, POSLoadedStateValues *selection,
                                                     double total, QObject *parent)
    : QObject(parent)
    , m_paymentLines(std::move(paymentLines))
    , m_selection(selection)
    , m_total(total)
{
    // Another method chosen: its field shows what was already typed for it.
    connect(m_selection, &POSLoadedStateValues::selectedPaymentMethodChanged, this, [this] {
        // Cleared before the refresh, so a method not yet paid with can show 0.00 without being
        // called invalid.
        m_edited = false;
        showSelectedAmount();
    });
    showSelectedAmount();
}

bool POSAmountFieldsController::isShown() const
{
    return std::abs(m_total) != 0;
}

QString POSAmountFieldsController::paidError() const
{
    // An overpayment comes first and needs no edit, since a lowered total can cause it while the
    // field is untouched.
    if (m_overpaid)
        return AppLocalizations::text(QStringLiteral("paid_above_total"), asFixed(due()));
    return m_edited ? validatePaid(m_paidText) : QString();
}

QString POSAmountFieldsController::validatePaid(const QString &text)
{
    const std::optional<double> paid = POSAmountText::parse(text);
    return paid && *paid > 0 ? QString() : AppLocalizations::text(QStringLiteral("invalid_amount"));
}

void POSAmountFieldsController::setPaidText(const QString &text)
{
    m_edited = true;
    m_paidText = text;
    emit paidTextChanged();
    calculateRemaining();
}

void POSAmountFieldsController::setTotal(double total)
{
    if (m_total == total)
        return;
    m_total = total;
    emit totalChanged();
    calculateRemaining();
}

void POSAmountFieldsController::showSelectedAmount()
{
    const int index = m_selection ? m_selection->selectedPaymentMethod() : -1;
    const auto &lines = m_paymentLines->lines();
    m_paidText = asFixed(index >= 0 && index < lines.size() ? lines.at(index).amount : 0);
    emit paidTextChanged();
    calculateRemaining();
}

void POSAmountFieldsController::calculateRemaining()
{
    // Text that is no number counts as 0, so the line gives up its former amount.
    const double paid = POSAmountText::parse(m_paidText).value_or(0);
    double paidSum = paid;
    const auto &lines = m_paymentLines->lines();
    const int index = m_selection ? m_selection->selectedPaymentMethod() : -1;
    if (!lines.isEmpty() && index >= 0 && index < lines.size()) {
        // The search cannot fail, as the selected line matches its own id; the first line with
        // that id takes the amount.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const LocalizedObject &candidate) {
            return candidate.id == lines.at(index).id;
        });
        m_paymentLines->setAmount(int(line - lines.begin()), paid);
        paidSum = m_paymentLines->totalAmount();
    }
    // In cents, as the cashier reads both; more than the total is never change to give back.
    m_overpaid = round2(paidSum) > due();
    // Lines of 30 and 25 against a total of 50 sum to 55: overpaid, and the -5 left is shown as
    // 0.00.
    m_remainingText = asFixed(std::max(round2(due() - paidSum), 0.0));
    emit remainingTextChanged();
}
