#include "pos_v3/contracting/contracts_out.h"

ContractDetailsOutputModel ContractDetailsOutputModel::fromJson(const JsonReader &json)
{
    // The values fill the struct by position, so their order must follow the field declarations;
    // the last three are doubles, and swapping two of them would still compile.
    return {json.text(QStringLiteral("id")),
            json.text(QStringLiteral("title")),
            json.number(QStringLiteral("discount")),
            json.flag(QStringLiteral("isEditable")),
            json.number(QStringLiteral("sharedValuePercentage")),
            json.number(QStringLiteral("maxConsumerSharedValueAmount")),
            json.number(QStringLiteral("maxAmountCoverage"))};
}

JsonWriter ContractDetailsOutputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("id"), id)
        .text(QStringLiteral("title"), title)
        .number(QStringLiteral("discount"), discount)
        .flag(QStringLiteral("isEditable"), isEditable)
        .number(QStringLiteral("sharedValuePercentage"), sharedValuePercentage)
        .number(QStringLiteral("maxConsumerSharedValueAmount"), maxConsumerSharedValueAmount)
        .number(QStringLiteral("maxAmountCoverage"), maxAmountCoverage);
}

Contract ContractDetailsOutputModel::toDomainModel() const
{
    // The constructor takes just the id and title; a figure not assigned below would keep its
    // default of 0 or false.
    Contract contract(id, title);
    contract.discount = discount;
    contract.isEditable = isEditable;
    contract.sharedValuePercentage = sharedValuePercentage;
    contract.maxConsumerSharedValueAmount = maxConsumerSharedValueAmount;
    contract.maxAmountCoverage = maxAmountCoverage;
    return contract;
}

ContractsOut ContractsOut::fromJson(const JsonReader &json)
{
    return {json.list(QStringLiteral("contracts"), ContractDetailsOutputModel::fromJson)};
}

JsonWriter ContractsOut::toJson() const
{
    return JsonWriter().list(QStringLiteral("contracts"), contracts);
}
