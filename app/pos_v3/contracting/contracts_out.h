#pragma once

#include "pos_v3/contracting/contracting.h"
#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"

#include <QList>

// One contract as the service sends it; every key is required.
struct ContractDetailsOutputModel
{
    QString id;
    QString title;
    double discount = 0;
    bool isEditable = false;
    double sharedValuePercentage = 0;
    double maxConsumerSharedValueAmount = 0;
    double maxAmountCoverage = 0;

    [[nodiscard]] static ContractDetailsOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    [[nodiscard]] Contract toDomainModel() const;
};

// The contracts of one contractor, in the service's order.
struct ContractsOut
{
    QList<ContractDetailsOutputModel> contracts;

    [[nodiscard]] static ContractsOut fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};
