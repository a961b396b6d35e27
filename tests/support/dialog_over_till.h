#pragma once

#include "controls/app_dialog_service.h"
#include "support/scene_window.h"
#include "support/till_shape.h"

#include <gtest/gtest.h>

// A window of a till's shape in the till's language, with the host of the app's dialogs: how a
// dialog lays itself out on each till. The dialogs it opens close with the test.
class DialogOverTill : public ::testing::TestWithParam<TillShape>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void SetUp() override { AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().language)); }
    void TearDown() override
    {
        m_dialogs.surfaces()->closeDialogs();
        m_scene.close();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }

    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
};
