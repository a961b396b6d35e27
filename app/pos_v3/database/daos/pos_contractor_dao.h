#pragma once

#include "pos_v3/database/pos_dao.h"

// The table of contractors (POSContractorEntity) is kept in the file, but the store neither reads nor writes it.
class POSContractorDAO : public POSDao
{
public:
    using POSDao::POSDao;
};
