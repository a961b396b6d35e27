#pragma once

#include "logger_with_tag.h"
#include "pos_v3/managers/pos_session.h"

#include <QCoroTask>
#include <QObject>
#include <QSizeF>

class POSTransactionsController;

// The dialogs the sales screen opens over itself: the sale's discount, the promo code, the contracting
// form and a held sale's prompt.
class POSTransactionsScreenDialogs : public QObject
{
    Q_OBJECT

public:
    POSTransactionsScreenDialogs(POSTransactionsController &controller, POSSessionPtr session, LoggerWithTag logger, QObject *parent);

    // The contracting form, sized from the window.
    void openContracting(QSizeF window);
    // The hold prompt for the held sale at that entry.
    void openHeldTransaction(int index);

private:
    QCoro::Task<> showDiscountEditor();
    QCoro::Task<> showPromoCodeDialog();

    POSTransactionsController &m_controller;
    POSSessionPtr m_session;
    LoggerWithTag m_logger;
};
