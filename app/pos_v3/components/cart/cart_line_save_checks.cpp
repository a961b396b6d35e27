#include "cart_line_save_checks.h"

#include "app_model.h"
#include "configuration/policy_presenter.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "string_extensions.h"

#include <algorithm>

namespace {

QString whole(double value)
{
    return QString::number(static_cast<qint64>(value));
}

} // namespace

CartLineSaveChecks::CartLineSaveChecks(Setup setup, CartLinePtr line, CurrentChoice choice, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_line(std::move(line)), m_choice(std::move(choice))
{
}

QString CartLineSaveChecks::quantityLimitText(double limit)
{
    return POSTexts::text(QStringLiteral("exceeded_max_quantity"), {whole(limit)});
}

bool CartLineSaveChecks::exceedsMaxDiscount(double discountPerUnit, double unitRate) const
{
    // The maximum is a share of the chosen unit's price: a box may take ten boxes' worth of a piece's limit.
    const double limit = round2(m_line->maxAllowedDiscountPercent * unitRate / 100);
    return limit > 0 && round2(discountPerUnit) > limit;
}

QCoro::Task<bool> CartLineSaveChecks::passes(Entry entry)
{
    const QPointer<CartLineSaveChecks> self(this);
    PolicyPresenter &presenter = m_setup.presenter;
    const std::optional<double> quantity = entry.quantity;
    const QList<std::optional<double>> &addonQuantities = entry.addonQuantities;
    if (!quantity) {
        presenter.showToast(POSTexts::text(QStringLiteral("qty_not_a_number")));
        co_return false;
    }
    // A sign typed into the field is no slip to drop: the cashier is told, and nothing is written.
    const bool negative = *quantity < 0 || std::ranges::any_of(addonQuantities, [](const auto &addon) { return addon && *addon < 0; });
    if (negative) {
        presenter.showToast(POSTexts::text(QStringLiteral("qty_below_zero")));
        co_return false;
    }
    if (exceedsMaxDiscount(entry.discount, entry.unitRate)) {
        const QString maximum = StringExtensions::percent(asFixed(m_line->maxAllowedDiscountPercent));
        presenter.showToast(POSTexts::text(QStringLiteral("exceeded_max_discount_percent"), {maximum}));
        co_return false;
    }
    // An approval covers the quantity it was given for: lowering it, or saving other values, asks nothing.
    const auto &maximum = m_line->maxAllowedQtyPerTransaction;
    if (maximum && m_setup.totalItemQtyWithoutTableItem + *quantity > *maximum && *quantity > m_line->enteredQuantity()) {
        auto approval = POSCartController::approveAboveMaximum(m_setup.appModel, presenter, *m_line);
        if (!co_await std::move(approval) || !self)
            co_return false;
    }
    if (POSTransactionType::isReturns(m_setup.transactionType)) {
        for (qsizetype i = 0; i < m_line->addonLines.size() && i < addonQuantities.size(); ++i) {
            const auto &limit = m_line->addonLines[i]->maxReturnQuantity;
            if (limit && addonQuantities[i] && *addonQuantities[i] > *limit) {
                presenter.showToast(quantityLimitText(*limit));
                co_return false;
            }
        }
        if (m_line->maxReturnQuantity && *quantity > *m_line->maxReturnQuantity) {
            presenter.showToast(quantityLimitText(*m_line->maxReturnQuantity));
            co_return false;
        }
    }
    if (!m_setup.cartController)
        co_return true;
    // The unit being saved decides, so the cart's own check after the write cannot refuse it.
    auto wholeUnits = m_setup.cartController->checkWholeQuantity(m_choice().unit, *quantity);
    if (const auto refused = co_await std::move(wholeUnits)) {
        if (self)
            presenter.showToast(*refused);
        co_return false;
    }
    if (!self || !m_setup.cartController)
        co_return false;
    // The batch and serial checks run on a copy, so a refused save leaves the line as it was.
    auto probe = std::make_shared<CartLine>(static_cast<const POSItem &>(*m_line));
    probe->batchNumber = m_line->batchNumber;
    probe->expiryDate = m_line->expiryDate;
    probe->serialNumber = m_line->serialNumber;
    probe->setEnteredQuantity(*quantity);
    auto batchAndSerial = passesBatchAndSerial(probe);
    const bool valid = co_await std::move(batchAndSerial);
    if (!valid || !self)
        co_return false;
    m_line->batchNumber = probe->batchNumber;
    m_line->expiryDate = probe->expiryDate;
    m_line->serialNumber = probe->serialNumber;
    co_return true;
}

QCoro::Task<bool> CartLineSaveChecks::passesBatchAndSerial(CartLinePtr probe)
{
    const QPointer<CartLineSaveChecks> self(this);
    const QPointer<POSCartController> cart = m_setup.cartController;
    const Choice chosen = m_choice();
    // The copy carries the edited quantity and stands for the cart's line in the batch's sum.
    auto batch = cart->hasEnteredValidBatch(probe, chosen.serial, chosen.batch, chosen.expiryDate, m_line);
    if (const auto refused = co_await std::move(batch)) {
        if (self)
            emit warning(*refused);
        co_return false;
    }
    if (!self || !cart)
        co_return false;
    const Choice now = m_choice();
    auto serial = cart->hasEnterValidSerial(probe, now.serial, now.batch);
    if (const auto refused = co_await std::move(serial)) {
        if (self)
            emit warning(*refused);
        co_return false;
    }
    co_return bool(self);
}
