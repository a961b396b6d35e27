#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

// One reason a user may give for deleting the account.
struct DeletionReason
{
    QString reason;
};

// What the deletion screen offers.
struct DeletionMasterData
{
    QList<DeletionReason> reasons;
};

struct DeletionReasonOutputModel
{
    QString reason;
    QString language;

    [[nodiscard]] static DeletionReasonOutputModel fromJson(const QJsonValue &json);
    [[nodiscard]] DeletionReason toDomainModel() const { return {reason}; }
};

// The account-deletion data of the signed-in user; every member is required.
struct DeletionMasterDataOutputModel
{
    int deleteAfterDays = 0;
    QList<DeletionReasonOutputModel> deletionReasons;
    bool hasDeletionRequest = false;
    bool enableUserDeletionRequest = false;
    // "yyyy-MM-dd HH:mm:ss" in UTC.
    QString willDeleteAt;

    [[nodiscard]] static DeletionMasterDataOutputModel fromJson(const QJsonValue &json);
    // Every reason, whatever its language, in the order received.
    [[nodiscard]] DeletionMasterData toDomainModel() const;
};

struct RequestUserDeletionInputModel
{
    QString reason;
};

struct RequestUserDeletionOutputModel
{
    QString willDeleteAt;

    [[nodiscard]] static RequestUserDeletionOutputModel fromJson(const QJsonValue &json);
};
