#pragma once

#include "pos_v3/contracting/contracting.h"

#include <QList>
#include <QString>

#include <optional>

// The contracts are being asked for (or not yet); the controller's isLoading tells which.
struct ContractingInitialState
{
};

// The contractor's contracts, in the service's order. Nothing in the system sets the two required
// amounts; the form shows them as "0".
struct ContractsLoadedState
{
    QList<Contract> contracts;
    std::optional<double> consumerRequiredAmount;
    std::optional<double> contractorRequiredAmount;
};

// The contracts could not be loaded; final for the form's life.
struct ContractingErrorState
{
    QString message;
};
