#pragma once

#include "logger_with_tag.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The information screen: the version line, and outside production the log list behind it.
class InfoScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(bool canOpenLogs READ canOpenLogs CONSTANT)

public:
    struct Services
    {
        QString logsFolder;
        // Opens a page on top of the current one; answers the value it closes with.
        std::function<QCoro::Task<QVariant>(QUrl, QVariantMap)> navigate;
        // Opens a file with the system's default application.
        std::function<void(const QString &)> openFile;
    };

    // The screen makes it with the folder, navigator and file opener of the run.
    explicit InfoScreenController(QObject *parent = nullptr);
    InfoScreenController(Services services, QString environment, bool isProduction, QString version, QObject *parent = nullptr);

    [[nodiscard]] const QString &versionLine() const { return m_versionLine; }
    [[nodiscard]] bool canOpenLogs() const { return !m_isProduction; }

    // The entries of the logs folder in the reverse of the order it lists them; none when it cannot be listed.
    [[nodiscard]] static std::optional<QStringList> logPaths(const QString &folder);
    // Shows the log list and opens the file chosen there; does nothing in production.
    QCoro::Task<> openLogger();
    Q_INVOKABLE void startOpenLogger();

private:
    Services m_services;
    bool m_isProduction;
    QString m_versionLine;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("InfoScreen"));
};
