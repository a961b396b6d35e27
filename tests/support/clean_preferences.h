#pragma once

#include "preferences_store.h"

#include <gtest/gtest.h>

// Empties the preferences store, so a test does not see what an earlier one left.
inline void clearPreferences()
{
    const auto settings = PreferencesStore::open();
    settings->clear();
    settings->sync();
}

// Every test starts from an empty preferences store.
class CleanPreferences : public ::testing::Test
{
protected:
    void SetUp() override { clearPreferences(); }
};
