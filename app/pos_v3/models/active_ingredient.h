#pragma once

#include "localized_object.h"

// A drug active ingredient as the item search offers it; its group is not carried.
class ActiveIngredient : public LocalizedObject
{
public:
    using LocalizedObject::LocalizedObject;
};
