/*
 * Declares a client whose const coroutines share just a logger and a reference to the app model,
 * and each deliver an ApiResult to the caller that awaits them.
 */
#pragma once

#include "api_result.h"
#include "logger_with_tag.h"
#include "settings/app_settings_v3_output_model.h"
#include "settings/deletion_master_data_output_model.h"

#include <QCoroTask>

class AppModel;

// The app settings and the account-deletion calls, made with the signed-in user's current token.
class AppSettingsClient
{
public:
    AppSettingsClient(LoggerWithTag logger, const AppModel &appModel);

    [[nodiscard]] QCoro::Task<ApiResult<AppSettingsV3OutputModel>> getAppSettingsV3() const;
    [[nodiscard]] QCoro::Task<ApiResult<DeletionMasterDataOutputModel>> getDeletionMasterData() const;
    [[nodiscard]] QCoro::Task<ApiResult<RequestUserDeletionOutputModel>> requestUserDeletion(RequestUserDeletionInputModel input) const;
    [[nodiscard]] QCoro::Task<ApiResult<QJsonValue>> cancelUserDeletion() const;

private:
    LoggerWithTag m_logger;
    // Held by reference and not owned, so the model must outlive the client.
    const AppModel &m_appModel;
};
