#pragma once

#include <QString>

// One service environment: where its service is and the functions access key it expects.
struct ApiEnvironment
{
    enum class Kind { Local, Development, Test, Acceptance, Production };

    Kind kind = Kind::Production;
    QString apiUrl;
    QString funcKey;
};
