#pragma once

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>

#include <QCoroTask>

#include <functional>

class AppSurfaceModel;

// Hands the codes a scanner reads to the sale, one at a time and in the order read. A code read
// while a dialog, pop-up or sheet is open waits until the last of them has closed: the dialog may
// be asking about this very sale, and a code is never dropped.
class POSScanQueue : public QObject
{
    Q_OBJECT

public:
    using Add = std::function<QCoro::Task<>(QString code)>;
    using Notice = std::function<void(const QString &code)>;

    // `add` puts a code's item into the sale; `waits` tells the cashier that a code waits.
    POSScanQueue(AppSurfaceModel *surfaces, Add add, Notice waits, QObject *parent = nullptr);

    void push(const QString &code);
    [[nodiscard]] QStringList waiting() const { return m_codes; }

private:
    [[nodiscard]] bool blocked() const;
    void drainLater();
    QCoro::Task<> drain();

    QPointer<AppSurfaceModel> m_surfaces;
    Add m_add;
    Notice m_waits;
    QQueue<QString> m_codes;
    bool m_draining = false;
};
