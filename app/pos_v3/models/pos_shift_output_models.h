#pragma once

#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/pos_profile.h"

#include <QList>
#include <QString>

#include <optional>

// A profile of the profile list with its currency and payment methods.
struct POSProfileOutputModel
{
    QString id;
    QString title;
    LocalizedObject currency;
    QList<LocalizedObject> paymentMethods;

    [[nodiscard]] static POSProfileOutputModel fromJson(const JsonReader &json);
    // Throws std::invalid_argument when a payment method has no id or title.
    [[nodiscard]] POSProfile toDomainModel() const;
};

// The profiles the user may open a shift in.
struct POSProfileListOutputModel
{
    QList<POSProfileOutputModel> profiles;

    [[nodiscard]] static POSProfileListOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] QList<POSProfile> toDomainModel() const;
};

// The opened shift's id.
struct POSOpenShiftOutputModel
{
    QString openShiftId;

    [[nodiscard]] static POSOpenShiftOutputModel fromJson(const JsonReader &json);
};

// The closing's answer; its id is checked and not kept.
struct POSCloseShiftOutputModel
{
    bool withWarning = false;
    std::optional<QString> warningMessage;

    [[nodiscard]] static POSCloseShiftOutputModel fromJson(const JsonReader &json);
};
