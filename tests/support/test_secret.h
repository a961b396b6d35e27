#pragma once

#include "totp/totp_secret.h"

// The secret the tests' one-time codes are made with.
inline const TOTPSecret::Parts kTestSecretParts{QStringLiteral("Vq3Tz8K"), QStringLiteral("#")};
