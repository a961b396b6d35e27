#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class KeyboardWedgeScanner;
class POSItemListController;
class POSScanQueue;
class POSTransactionsController;
class ShortcutKeyFilter;

// The keys the sales screen takes besides its fields: a scanner's codes, which wait while a dialog is
// open or a line awaits its batch or serial, and the shortcuts over the page's key area.
class POSTransactionsScreenKeys : public QObject
{
    Q_OBJECT

public:
    POSTransactionsScreenKeys(POSTransactionsController &controller, POSItemListController *itemList, QObject *parent);

    // The desktop's scanner types into the window; its codes go to the item list, not into a field.
    void startScanner(bool listening);
    // A page pushed over the screen takes the scanner's keys.
    void setListening(bool listening);
    void setArea(QQuickItem *area);
    // A code read by a scanner: the item with that barcode goes into the cart, once no dialog is open.
    void scan(const QString &code);

private:
    QCoro::Task<> addScanned(QString code);

    QPointer<POSItemListController> m_itemList;
    KeyboardWedgeScanner *m_scanner = nullptr;
    POSScanQueue *m_scans = nullptr;
    ShortcutKeyFilter *m_shortcutKeys = nullptr;
};
