#pragma once

#include "pos_v3/models/json_writer.h"
#include "pos_v3/models/pos_open_shift.h"
#include "pos_v3/models/pos_profile.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One counted amount of a payment method, as the open and close requests carry it.
struct POSShiftAmountInputModel
{
    QString paymentMethod;
    double amount = 0;

    [[nodiscard]] JsonWriter toJson() const;
};

// Body of the open-shift request: the profile and the amounts counted at opening.
struct POSOpenShiftInputModel
{
    QString profileId;
    // UTC ISO-8601 with milliseconds.
    QString timestamp;
    QList<POSShiftAmountInputModel> openingAmounts;

    // Throws std::invalid_argument when the profile or a payment method has no id.
    [[nodiscard]] static POSOpenShiftInputModel fromDomainModel(const POSProfile &profile, const QDateTime &time);
    [[nodiscard]] JsonWriter toJson() const;
};

// Body of the close-shift request: the amounts counted at closing.
struct POSCloseShiftInputModel
{
    QString timestamp;
    qint64 transactionsCount = 0;
    QList<POSShiftAmountInputModel> closingAmounts;

    // Throws std::invalid_argument when a payment method has no id.
    [[nodiscard]] static POSCloseShiftInputModel fromDomainModel(const POSOpenShift &shift, qint64 transactionsCount,
                                                                 const QDateTime &time);
    [[nodiscard]] JsonWriter toJson() const;
};
