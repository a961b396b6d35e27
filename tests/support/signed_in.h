#pragma once

#include "app_model.h"

// The cashier that the account tests sign in: token "tok", user "cashier" of organisation "demo".
inline AppModel::LoginDetails cashierDetails()
{
    AppModel::LoginDetails details;
    details.token = QStringLiteral("tok");
    details.userId = QStringLiteral("cashier");
    details.fullName = QStringLiteral("Mona Adel");
    details.email = QStringLiteral("cashier@demo.example");
    details.organizationCode = QStringLiteral("demo");
    return details;
}
