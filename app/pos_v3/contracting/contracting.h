#pragma once

#include "localized_object.h"

#include <QString>

#include <optional>

// One contract of a contractor: the contractor's discount and the shares and caps that the till
// may change when the contract allows it.
class Contract : public LocalizedObject
{
public:
    using LocalizedObject::LocalizedObject;

    double discount = 0;
    bool isEditable = false;
    double sharedValuePercentage = 0;
    double maxConsumerSharedValueAmount = 0;
    double maxAmountCoverage = 0;
};

// The insured person. Gender and nationality are codes ("male" or "female", the country's code),
// never the words the form shows, so a sale reads the same in every language.
struct ConsumerDetails
{
    std::optional<QString> name;
    std::optional<QString> idNumber;
    std::optional<QString> cardNumber;
    std::optional<QString> policyNumber;
    std::optional<QString> approvalNumber;
    std::optional<QString> nationality;
    std::optional<QString> age;
    std::optional<QString> gender;
};

// The contracting details a sale carries. A value: the form edits its own copy and the sale's is
// replaced only by a save.
struct Contracting
{
    LocalizedObject contractor;
    Contract contract;
    ConsumerDetails consumer;
};
