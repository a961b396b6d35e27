#pragma once

#include "pos_v3/database/pos_dao.h"

// The table of contracts (POSContractEntity) is kept in the file, but the store neither reads nor writes it.
class POSContractDAO : public POSDao
{
public:
    using POSDao::POSDao;
};
