#pragma once

#include "pos_v3/database/pos_dao.h"

// Item pictures: the table is kept in the file, nothing reads or writes it.
class POSItemPictureDAO : public POSDao
{
public:
    using POSDao::POSDao;
};
