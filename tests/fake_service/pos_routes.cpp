#include "pos_routes.h"

#include "fake_service.h"

bool PosRoutes::install(FakeService &service, QString *error)
{
    return service.loadRoutes(QStringLiteral(VENDORA_POS_ROUTES), error);
}
