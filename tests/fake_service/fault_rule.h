#pragma once

#include "fake_service.h"

#include <optional>

// A fault as the command line gives it: "METHOD /path=what[,what...]", each what being a status
// ("500"), "delay:<milliseconds>", "drop", "html" or "empty"; "GET /api/identity/user/features=401,empty"
// answers the features request with a bare 401.
struct FaultRule
{
    QString method;
    QString path;
    FakeService::Fault fault;

    [[nodiscard]] static std::optional<FaultRule> parse(const QString &text, QString *error);
};
