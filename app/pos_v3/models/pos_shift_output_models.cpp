#include "pos_v3/models/pos_shift_output_models.h"

#include <stdexcept>

POSProfileOutputModel POSProfileOutputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("id")), json.text(QStringLiteral("title")), json.localized(QStringLiteral("currency")),
            json.localizedList(QStringLiteral("paymentMethods"))};
}

POSProfile POSProfileOutputModel::toDomainModel() const
{
    POSProfile profile;
    profile.id = id;
    profile.title = title;
    profile.currency = currency;
    for (const LocalizedObject &method : paymentMethods) {
        // The JSON model allows either to be missing, but calculateExpectedClosingAmounts later
        // throws without them, so the check is made here.
        if (!method.id || !method.title)
            throw std::invalid_argument("A payment method of a profile needs an id and a title");
        // Opening, closing and expected amounts all start at 0. Each call makes new objects, so
        // two converted profiles share no amounts.
        profile.shiftAmounts.append(std::make_shared<POSShiftAmount>(method.id, method.title));
    }
    return profile;
}

POSProfileListOutputModel POSProfileListOutputModel::fromJson(const JsonReader &json)
{
    return {json.list(QStringLiteral("profiles"), POSProfileOutputModel::fromJson)};
}

QList<POSProfile> POSProfileListOutputModel::toDomainModel() const
{
    QList<POSProfile> list;
    // One profile that fails to convert throws out of the loop, and no partial list is returned.
    for (const POSProfileOutputModel &profile : profiles)
        list.append(profile.toDomainModel());
    return list;
}

POSOpenShiftOutputModel POSOpenShiftOutputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("openShiftId"))};
}

POSCloseShiftOutputModel POSCloseShiftOutputModel::fromJson(const JsonReader &json)
{
    (void)json.text(QStringLiteral("closeShiftId"));
    return {json.flag(QStringLiteral("withWarning")), json.optionalText(QStringLiteral("warningMessage"))};
}
