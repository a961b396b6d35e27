/*
 * Walks the .ttf files among the program's embedded resources, hands each to Qt's font database
 * and gathers the family names it answers.
 */
#include "app_theme/app_fonts.h"

#include "logger_with_tag.h"

#include <QDir>
#include <QFontDatabase>

QStringList AppFonts::load()
{
    static const auto logger = makeLogger(QStringLiteral("AppFonts"));
    QStringList families;
    const QDir fontDir(QStringLiteral(":/Vendora/fonts"));
    for (const QString &file : fontDir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(fontDir.filePath(file));
        if (id < 0) {
            logger.error(QStringLiteral("Could not load font ") + file);
            continue;
        }
        // Two files, such as a regular and a bold one, can answer the same family: it is listed
        // once.
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families.append(family);
        }
    }
    return families;
}
