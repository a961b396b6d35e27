#pragma once

#include "pos_v3/models/pos_profile.h"

#include <QString>

// A shift the service has opened, with the profile and the opening amounts it was opened with.
struct POSOpenShift
{
    QString openShiftId;
    POSProfile profile;
};
