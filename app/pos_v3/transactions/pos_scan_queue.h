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
// be asking about this very sale, and a code is never dropped. The sale may hold codes back too
// (a line still awaiting its batch): they wait for it in the same way.
class POSScanQueue : public QObject
{
    Q_OBJECT

public:
    using Add = std::function<QCoro::Task<>(QString code)>;
    using Notice = std::function<void(const QString &code)>;
    using Held = std::function<bool()>;

    // `add` puts a code's item into the sale; `waits` tells the cashier that a code waits.
    POSScanQueue(AppSurfaceModel *surfaces, Add add, Notice waits, QObject *parent = nullptr);

    // Codes wait while `held` answers true; `release` is called once it may have changed.
    void holdWhile(Held held);
    void release();
    // Told of a code whose adding failed: it is dropped and the codes behind it go on.
    void onFailure(Notice failed);

    void push(const QString &code);
    [[nodiscard]] QStringList waiting() const { return m_codes; }

private:
    [[nodiscard]] bool blocked() const;
    void drainLater();
    QCoro::Task<> drain();
    QCoro::Task<bool> add(QString code);

    QPointer<AppSurfaceModel> m_surfaces;
    Add m_add;
    Notice m_waits;
    Notice m_failed;
    Held m_held;
    QQueue<QString> m_codes;
    bool m_draining = false;
};
