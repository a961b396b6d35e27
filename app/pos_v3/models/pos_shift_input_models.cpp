/*
 * Builds the bodies of the open-shift and close-shift requests. fromDomainModel copies ids,
 * amounts and the time out of the domain objects, and toJson then writes the copy, so later edits
 * on the shift screens do not reach a body already built.
 */
#include "pos_v3/models/pos_shift_input_models.h"

#include "pos_v3/database/pos_timestamp.h"

#include <stdexcept>

namespace {

QString requiredId(const LocalizedObject &value, const char *what)
{
    // Dereferencing an empty optional is undefined, so a missing id ends in an exception that
    // names what lacked it.
    if (!value.id)
        throw std::invalid_argument(std::string(what) + " needs an id");
    return *value.id;
}

} // namespace

JsonWriter POSShiftAmountInputModel::toJson() const
{
    return JsonWriter().text(QStringLiteral("paymentMethod"), paymentMethod).number(QStringLiteral("amount"), amount);
}

POSOpenShiftInputModel POSOpenShiftInputModel::fromDomainModel(const POSProfile &profile, const QDateTime &time)
{
    // The list starts empty and the loop adds one entry per payment method, in the profile's
    // order.
    POSOpenShiftInputModel model{requiredId(profile, "The profile"), POSTimestamp::toUtcText(time), {}};
    for (const auto &amount : profile.shiftAmounts)
        model.openingAmounts.append({requiredId(*amount, "A payment method"), amount->openingAmount()});
    return model;
}

JsonWriter POSOpenShiftInputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("profileId"), profileId)
        .text(QStringLiteral("timestamp"), timestamp)
        .list(QStringLiteral("openingAmounts"), openingAmounts);
}

POSCloseShiftInputModel POSCloseShiftInputModel::fromDomainModel(const POSOpenShift &shift, qint64 transactionsCount,
                                                                 const QDateTime &time)
{
    // The body leaves out the shift's own id and takes the transaction count as the caller gives
    // it.
    POSCloseShiftInputModel model{POSTimestamp::toUtcText(time), transactionsCount, {}};
    for (const auto &amount : shift.profile.shiftAmounts)
        model.closingAmounts.append({requiredId(*amount, "A payment method"), amount->closingAmount()});
    return model;
}

JsonWriter POSCloseShiftInputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("timestamp"), timestamp)
        .integer(QStringLiteral("transactionsCount"), transactionsCount)
        .list(QStringLiteral("closingAmounts"), closingAmounts);
}
