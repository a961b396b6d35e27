#pragma once

#include "preferences_store.h"

#include <gtest/gtest.h>

// Every test starts from an empty preferences store.
class CleanPreferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto settings = PreferencesStore::open();
        settings->clear();
        settings->sync();
    }
};
