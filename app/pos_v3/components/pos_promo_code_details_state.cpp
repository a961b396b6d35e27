/*
 * Edits its own copy of a sale's promo code and touches the sale only on apply or clear. Sale and
 * presenter are held by reference, so both must outlive this object.
 */
#include "pos_v3/components/pos_promo_code_details_state.h"

#include "configuration/policy_presenter.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/managers/pos_customer_transaction.h"

POSPromoCodeDetailsState::POSPromoCodeDetailsState(POSCustomerTransaction &sale, PolicyPresenter &presenter, QObject *parent)
    : QObject(parent), m_sale(sale), m_presenter(presenter), m_code(sale.promoCode.value_or(QString()))
{
}

void POSPromoCodeDetailsState::apply()
{
    if (m_code.isEmpty()) {
        m_presenter.showToast(POSTexts::text(QStringLiteral("empty_field")));
        return;
    }
    // The discount is the same for any code, and the sale is updated before closing is requested.
    m_sale.promoDiscount = promoDiscount;
    m_sale.promoCode = m_code;
    m_presenter.showToast(POSTexts::text(QStringLiteral("promo_code_discount"), {asFixed(promoDiscount)}));
    emit closeRequested();
}

void POSPromoCodeDetailsState::clear()
{
    m_sale.promoCode.reset();
    m_sale.promoDiscount = 0;
    emit closeRequested();
}
