#pragma once

#include "pos_v3/database/pos_dao.h"

// The table of item attributes (POSItemAttributeEntity) is kept in the file, but the store neither reads nor writes it.
class POSItemAttributeDAO : public POSDao
{
public:
    using POSDao::POSDao;
};
