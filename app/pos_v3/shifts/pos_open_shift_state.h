#pragma once

#include "pos_v3/models/pos_profile.h"

#include <QList>

// The shift-opening screen while its profiles load, or after loading them failed.
struct POSOpenShiftInitialState
{
};

// The profiles the service offers, in its order; the screen stays in this state until it closes.
struct POSProfilesSuccessState
{
    QList<POSProfile> profiles;
};
