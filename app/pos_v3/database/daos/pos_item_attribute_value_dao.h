#pragma once

#include "pos_v3/database/pos_dao.h"

// The table of item attribute values (POSItemAttributeValueEntity) is kept in the file, but the store neither reads nor writes it.
class POSItemAttributeValueDAO : public POSDao
{
public:
    using POSDao::POSDao;
};
