/*
 * Copies a file into a folder under a name not yet taken there and answers the path of the copy.
 * saveFile reads the whole source into memory, splits its name and lets freeName pick the target
 * before it writes.
 */
#include "saver_helper.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

SaverHelper::SaverHelper(LoggerWithTag logger, QString folder) : m_logger(std::move(logger)), m_folder(std::move(folder)) {}

QString SaverHelper::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QCoro::Task<std::optional<QString>> SaverHelper::saveFile(const QString &path) const
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        m_logger.info(QStringLiteral("Error while saving the file: ") + source.errorString());
        co_return std::nullopt;
    }
    const QByteArray bytes = source.readAll();

    // "report.final.pdf" is saved as "report" with the extension "pdf".
    const QString fileName = path.section(QLatin1Char('/'), -1);
    const QString baseName = fileName.section(QLatin1Char('.'), 0, 0);
    const QString extension = fileName.contains(QLatin1Char('.')) ? fileName.section(QLatin1Char('.'), -1) : QString();

    // Has to come before the copy is opened, since QSaveFile creates no folders. The result is not
    // checked; a missing folder shows up as a failed open.
    QDir().mkpath(m_folder);
    const QString target = freeName(baseName, extension);
    QSaveFile copy(target);
    // QSaveFile writes to a temporary file until commit, so a short write leaves no partial copy
    // under the target name.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        m_logger.info(QStringLiteral("Error while saving the file: ") + copy.errorString());
        co_return std::nullopt;
    }
    m_logger.info(QStringLiteral("File saved to: ") + target);
    co_return target;
}

QString SaverHelper::freeName(const QString &baseName, const QString &extension) const
{
    // Never overwrite a copy saved earlier: "report (1).pdf", "report (2).pdf", ...
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QString candidate = m_folder + QLatin1Char('/') + baseName + suffix;
    // Takes the first free number: with "report.pdf" and "report (2).pdf" present, the answer is
    // "report (1).pdf".
    for (int n = 1; QFile::exists(candidate); ++n)
        candidate = m_folder + QLatin1Char('/') + baseName + QStringLiteral(" (%1)").arg(n) + suffix;
    return candidate;
}
