#pragma once

#include "logger_with_tag.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// Keeps a copy of a file where the user finds it (the documents folder unless told otherwise).
class SaverHelper
{
public:
    explicit SaverHelper(LoggerWithTag logger, QString folder = documentsFolder());

    // Answers where the copy went, or nothing when reading or writing failed (logged).
    QCoro::Task<std::optional<QString>> saveFile(const QString &path) const;

    [[nodiscard]] static QString documentsFolder();

private:
    [[nodiscard]] QString freeName(const QString &baseName, const QString &extension) const;

    LoggerWithTag m_logger;
    QString m_folder;
};
