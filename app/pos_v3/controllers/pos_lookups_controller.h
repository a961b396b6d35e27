/*
 * Fetches the active ingredients through the session's database: each call takes a database
 * controller from the session, waits for its lookups repository and then waits for the list
 * itself.
 */
#pragma once

#include "pos_v3/managers/pos_session.h"
#include "pos_v3/models/active_ingredient.h"

#include <QCoroTask>
#include <QList>

// The lookups the advanced item search offers.
class POSLookupsController
{
public:
    explicit POSLookupsController(POSSessionPtr session) : m_session(std::move(session)) {}

    QCoro::Task<QList<ActiveIngredient>> getActiveIngredients()
    {
        POSDatabaseController controller = m_session->dbController();
        const auto lookups = co_await controller.getLookupsRepository();
        co_return co_await lookups->getActiveIngredients();
    }

private:
    POSSessionPtr m_session;
};
