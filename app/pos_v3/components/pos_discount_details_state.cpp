/*
 * Keeps a discount's amount and percentage texts in step and saves the result to the sale's cart.
 * Each edit recalculates the other text from the fixed total in the limits and records which field
 * was typed last. Saving compares the amount with the maximum, waits for approval where a bypass
 * is allowed, then goes through store(), which picks the percentage by the field last typed.
 */
#include "pos_v3/components/pos_discount_details_state.h"

#include "app_model.h"
#include "configuration/policy_presenter.h"
#include "configuration/detached_task.h"
#include "configuration/service_configuration.h"
#include "pos_v3/components/pos_amount_text.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "pos_v3/models/as_fixed_str.h"


POSDiscountDetailsState::POSDiscountDetailsState(POSCustomerTransaction &sale, Limits limits, AppModel &appModel,
                                                 PolicyPresenter &presenter, QObject *parent)
    : QObject(parent)
    , m_sale(&sale)
    , m_limits(std::move(limits))
    , m_appModel(appModel)
    , m_presenter(presenter)
{
    const double percent = sale.cart()->discountPercent();
    // With a total of 200 and a cart discount of 10 percent, the amount field starts at 20.00.
    m_valueText = percent == 0 ? QStringLiteral("0.00") : asFixed(m_limits.total * percent / 100);
    m_percentText = asFixed(percent);
}

double POSDiscountDetailsState::percentOf(double amount) const
{
    // A sale without a positive total takes no discount: never a division by zero.
    return m_limits.total > 0 ? amount / m_limits.total * 100 : 0;
}

void POSDiscountDetailsState::setTexts(QString value, QString percent)
{
    m_valueText = std::move(value);
    m_percentText = std::move(percent);
    emit textsChanged();
}

void POSDiscountDetailsState::amountEdited(const QString &text)
{
    m_hasChanges = true;
    // store() reads this flag to decide which of the two texts is exact and which is only derived.
    m_amountTyped = true;
    const std::optional<double> amount = POSAmountText::parse(text);
    if (!amount) {
        setTexts(QStringLiteral("0.00"), QStringLiteral("0.00"));
        emit amountReset();
        return;
    }
    setTexts(text, asFixed(percentOf(*amount)));
}

void POSDiscountDetailsState::percentEdited(const QString &text)
{
    m_hasChanges = true;
    m_amountTyped = false;
    const std::optional<double> percent = POSAmountText::parse(text);
    if (!percent) {
        setTexts(QStringLiteral("0.00"), QStringLiteral("0.00"));
        emit percentReset();
        return;
    }
    // The typed text is kept as it is and only the amount is formatted: 25 percent of a total of
    // 80 gives 20.00.
    setTexts(asFixed(m_limits.total > 0 ? *percent * m_limits.total / 100 : 0), text);
}

// Leaving a field keeps what was typed in it: going through the other field's rounded text would
// move the discount off the amount a supervisor approves.
void POSDiscountDetailsState::amountFinished()
{
    if (m_hasChanges)
        amountEdited(m_valueText);
}

void POSDiscountDetailsState::percentFinished()
{
    if (m_hasChanges)
        percentEdited(m_percentText);
}

void POSDiscountDetailsState::save()
{
    if (!m_hasChanges || m_isSaving)
        return;
    startDetached(saveNow(), makeLogger(QStringLiteral("POSDiscountDetailsWidget")));
}

QCoro::Task<> POSDiscountDetailsState::saveNow()
{
    co_await onSave();
}

QCoro::Task<bool> POSDiscountDetailsState::onSave()
{
    m_isSaving = true;
    emit isSavingChanged();
    const double amount = POSAmountText::parse(m_valueText).value_or(0);
    bool saved = false;
    // A maximum of 0 skips this branch, and an amount equal to the maximum needs no approval.
    if (m_limits.maxDiscount > 0 && amount > m_limits.maxDiscount) {
        if (!m_limits.allowSupervisorBypass) {
            m_presenter.showToast(POSTexts::text(QStringLiteral("exceeded_max_discount"),
                                                 {asFixed(m_limits.maxDiscount) + QLatin1Char(' ') + m_limits.currency}));
        } else {
            // The dialog can be destroyed during the approval, so nothing of this object is
            // touched until the pointer is tested.
            QPointer<POSDiscountDetailsState> self(this);
            const bool approved = co_await m_appModel.checkTOTPFeature(featureCode);
            if (!self)
                co_return false;
            saved = approved && store(amount, true);
        }
    } else {
        saved = store(amount, false);
    }
    m_isSaving = false;
    emit isSavingChanged();
    // The local variable hides the signal of the same name, hence the explicit this.
    if (saved)
        emit this->saved();
    co_return saved;
}

bool POSDiscountDetailsState::store(double amount, bool approved)
{
    if (!m_sale)
        return false;
    // The total is rounded because the amount text is too: a total of 9.996 shows as 10.00 at 100
    // percent and would otherwise be refused.
    if (POSAmountText::parse(m_valueText) && amount > round2(m_limits.total)) {
        m_presenter.showToast(POSTexts::text(QStringLiteral("exceeded_max_discount"), {asFixed(m_limits.total)}));
        return false;
    }
    if (approved) {
        m_sale->bypassGrandTotalDiscountValidations = true;
        m_sale->approvedDiscount = amount;
    }
    // A typed amount is kept whole: its two-decimal percentage would come back as another amount.
    const double percent = m_amountTyped ? percentOf(amount) : POSAmountText::parse(m_percentText).value_or(0);
    m_sale->cart()->setDiscountPercent(percent);
    // Fired last, so listeners find the approval and the new percentage already in place.
    ServiceConfiguration::eventBus().fire(ValidateTransaction{});
    return true;
}
