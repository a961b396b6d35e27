#include "settings/deletion_master_data_output_model.h"

#include "json_fields.h"

namespace {

template<typename T>
T required(const std::optional<T> &value, const QString &record, const QString &key)
{
    // Tests presence and not the value, so 0, false and an empty list are accepted. A missing
    // number of days gives: DeletionMasterDataOutputModel: "deleteAfterDays" is missing.
    if (!value)
        throw TypeException(QStringLiteral("%1: \"%2\" is missing").arg(record, key));
    return *value;
}

} // namespace

DeletionReasonOutputModel DeletionReasonOutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("DeletionReasonOutputModel"));
    return {JsonFields::requiredString(object, QStringLiteral("reason")), JsonFields::requiredString(object, QStringLiteral("language"))};
}

DeletionMasterDataOutputModel DeletionMasterDataOutputModel::fromJson(const QJsonValue &json)
{
    const QString record = QStringLiteral("DeletionMasterDataOutputModel");
    const QJsonObject object = JsonFields::object(json, record);
    DeletionMasterDataOutputModel data;
    data.deleteAfterDays = required(JsonFields::optionalInt(object, QStringLiteral("deleteAfterDays")), record, QStringLiteral("deleteAfterDays"));
    // required returns the list by value, which the loop keeps alive to its end. A reference into
    // the temporary optional would dangle here.
    for (const QJsonValue &reason :
         required(JsonFields::optionalArray(object, QStringLiteral("deletionReasons")), record, QStringLiteral("deletionReasons")))
        data.deletionReasons << DeletionReasonOutputModel::fromJson(reason);
    data.hasDeletionRequest =
        required(JsonFields::optionalBool(object, QStringLiteral("hasDeletionRequest")), record, QStringLiteral("hasDeletionRequest"));
    data.enableUserDeletionRequest = required(JsonFields::optionalBool(object, QStringLiteral("enableUserDeletionRequest")), record,
                                              QStringLiteral("enableUserDeletionRequest"));
    // Demanded even when hasDeletionRequest is false, and kept as received without being parsed as
    // a date.
    data.willDeleteAt = JsonFields::requiredString(object, QStringLiteral("willDeleteAt"));
    return data;
}

DeletionMasterData DeletionMasterDataOutputModel::toDomainModel() const
{
    DeletionMasterData data;
    // Only the reasons carry over; the number of days, both flags and the date stay behind in this
    // model.
    for (const DeletionReasonOutputModel &reason : deletionReasons)
        data.reasons << reason.toDomainModel();
    return data;
}

RequestUserDeletionOutputModel RequestUserDeletionOutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("RequestUserDeletionOutputModel"));
    return {JsonFields::requiredString(object, QStringLiteral("willDeleteAt"))};
}
