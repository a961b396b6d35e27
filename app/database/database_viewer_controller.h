#pragma once

#include "database/database_table_model.h"
#include "logger_with_tag.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A raw, read-only look into one SQLite file of the app: its tables and the rows of a chosen one.
// The file is opened read-only and never created; table names are quoted as identifiers.
class DatabaseViewerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DatabaseViewerController::show")
    Q_PROPERTY(QString fileName READ fileName CONSTANT)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QStringList tableNames READ tableNames NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingTable READ isLoadingTable NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(DatabaseTableModel *rows READ rows CONSTANT)

public:
    enum class State { Initializing, Error, Loaded, TableLoaded, TableError };
    Q_ENUM(State)

    // The file lives in `folder` (the application-support folder, where the store keeps its files, when empty).
    explicit DatabaseViewerController(QString fileName, QString folder = {}, QObject *parent = nullptr);

    // Opens the viewer on that file unless the app runs against the production service: there it
    // would show every customer and sale to whoever taps.
    static QCoro::Task<> show(QString fileName);

    [[nodiscard]] const QString &fileName() const { return m_fileName; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QStringList &tableNames() const { return m_tableNames; }
    [[nodiscard]] bool isLoadingTable() const { return m_isLoadingTable; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] DatabaseTableModel *rows() const { return m_rows; }
    [[nodiscard]] QString path() const;

    QCoro::Task<> initialize();
    // Both throw std::logic_error ("Unexpected state") unless the table list is known.
    QCoro::Task<> loadTable(QString tableName);
    Q_INVOKABLE void resetTable();
    // Pushes the table screen for that table, which loads it.
    Q_INVOKABLE void openTable(const QString &tableName);
    Q_INVOKABLE void startLoadTable(const QString &tableName);

signals:
    void stateChanged();

private:
    void setState(State state, QString message = {});
    void ensureLoaded() const;

    QString m_fileName;
    QString m_folder;
    State m_state = State::Initializing;
    QStringList m_tableNames;
    bool m_isLoadingTable = false;
    // Counts the table reads asked for and dropped, so an answer knows whether it is still wanted.
    int m_tableRead = 0;
    QString m_message;
    DatabaseTableModel *m_rows;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("DatabaseViewerController"));
};
