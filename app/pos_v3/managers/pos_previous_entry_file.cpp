#include "pos_previous_entry_file.h"

#include "pos_v3/models/json_reader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

const QString keptAsideMark = QStringLiteral(".unreadable-");
const QString entriesKey = QStringLiteral("entries");

POSPaymentEntry readEntry(const JsonReader &json)
{
    return {json.text(QStringLiteral("shiftId")),  json.text(QStringLiteral("userId")),
            json.text(QStringLiteral("customerId")), json.text(QStringLiteral("currency")),
            json.text(QStringLiteral("mode")),     json.text(QStringLiteral("modeOfPayment")),
            json.number(QStringLiteral("amount")), json.text(QStringLiteral("timestamp"))};
}

POSPaymentEntrySend readKept(const JsonReader &json)
{
    POSPaymentEntrySend kept;
    kept.input = POSSubmitPaymentEntryInputModel::fromJson(json.object(QStringLiteral("input")));
    if (kept.input.localId.value_or(QString()).isEmpty())
        throw std::runtime_error("an entry has no local id");
    kept.entry = readEntry(json.object(QStringLiteral("entry")));
    if (json.optionalNumber(QStringLiteral("storedId")))
        kept.dbPaymentEntryId = json.integer(QStringLiteral("storedId"));
    return kept;
}

// Walks the file's text a JSON value at a time, so that damage part way through leaves every value
// before it readable.
class JsonWalk
{
public:
    explicit JsonWalk(const QByteArray &text) : m_text(text) {}

    // Steps over `mark` when it comes next.
    bool take(char mark)
    {
        if (next() < m_text.size() && m_text.at(m_at) == mark) {
            ++m_at;
            return true;
        }
        return false;
    }

    // The text of the value that comes next, stepped over; none when the text ends inside it or
    // no value starts here.
    std::optional<QByteArray> value()
    {
        const qsizetype start = next();
        int depth = 0;
        bool inText = false;
        for (qsizetype at = start; at < m_text.size(); ++at) {
            const char c = m_text.at(at);
            qsizetype end = -1;
            if (inText) {
                if (c == '\\') {
                    ++at;
                } else if (c == '"') {
                    inText = false;
                    end = depth == 0 ? at + 1 : -1;
                }
            } else if (c == '"') {
                inText = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (depth > 0) {
                if ((c == '}' || c == ']') && --depth == 0)
                    end = at + 1;
            } else if (isBlank(c) || c == ',' || c == ':' || c == '}' || c == ']') {
                // A number, true, false or null ends where the next mark starts.
                end = at;
            }
            if (end == start)
                return std::nullopt;
            if (end > start) {
                m_at = end;
                return m_text.mid(start, end - start);
            }
        }
        return std::nullopt;
    }

    // All from the next value or mark on.
    [[nodiscard]] QByteArray rest() { return m_text.mid(next()); }

    // Nothing but blanks is left.
    [[nodiscard]] bool atEnd() { return next() == m_text.size(); }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    qsizetype next()
    {
        while (m_at < m_text.size() && isBlank(m_text.at(m_at)))
            ++m_at;
        return m_at;
    }

    const QByteArray &m_text;
    qsizetype m_at = 0;
};

// Steps into the list of entries of the file's object; false when it holds none.
bool enterEntries(JsonWalk &walk)
{
    if (!walk.take('{'))
        return false;
    while (const std::optional<QByteArray> key = walk.value()) {
        if (!walk.take(':'))
            return false;
        if (QJsonDocument::fromJson('[' + *key + ']').array().at(0).toString() == entriesKey)
            return walk.take('[');
        if (!walk.value() || !walk.take(','))
            return false;
    }
    return false;
}

// Also a link that leads nowhere or to itself: QFileInfo follows links.
bool standsAt(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

POSPreviousEntryFile::POSPreviousEntryFile(QString path) : m_path(std::move(path)) {}

bool POSPreviousEntryFile::exists() const
{
    return !m_path.isEmpty() && standsAt(m_path);
}

POSPreviousEntryFile::Reading POSPreviousEntryFile::read() const
{
    Reading reading;
    if (QFileInfo(m_path).isDir()) {
        reading.failure = QStringLiteral("it is a folder");
        return reading;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        reading.failure = file.errorString();
        return reading;
    }
    const QByteArray text = file.readAll();
    JsonWalk walk(text);
    if (!enterEntries(walk)) {
        reading.failure = QStringLiteral("it holds no list of entries");
        return reading;
    }
    // An entry at a time: one that cannot be read keeps no other from the store, and a file cut or
    // garbled part way keeps none before the damage.
    QStringList failures;
    QList<QByteArray> unreadable;
    bool listEnds = walk.take(']');
    for (int number = 1; !listEnds; ++number) {
        const std::optional<QByteArray> entry = walk.value();
        if (!entry) {
            failures << QStringLiteral("unsent payment entry %1 is cut short or garbled").arg(number);
            unreadable << walk.rest();
            break;
        }
        try {
            const QJsonValue value = JsonReader::parse('[' + *entry + ']').toArray().at(0);
            reading.entries << readKept(JsonReader(value, QStringLiteral("unsent payment entry %1").arg(number)));
        } catch (const std::exception &error) {
            unreadable << *entry;
            failures << QString::fromUtf8(error.what());
        }
        listEnds = walk.take(']');
        if (listEnds)
            break;
        const bool followed = walk.take(',');
        // A file that ends right after an entry, or after the comma behind it, lost nothing of it.
        if (walk.atEnd())
            break;
        if (!followed) {
            failures << QStringLiteral("the file is cut short or garbled after unsent payment entry %1").arg(number);
            unreadable << walk.rest();
            break;
        }
    }
    reading.failure = failures.join(QStringLiteral("; "));
    if (!unreadable.isEmpty()) {
        // Closed as the file was: a file cut short stays cut short where it was cut.
        reading.unreadable = "{\"" + entriesKey.toUtf8() + "\": [\n" + unreadable.join(",\n") + (listEnds ? "\n]}\n" : "");
    }
    return reading;
}

QString POSPreviousEntryFile::settle(const Reading &reading) const
{
    if (reading.failure.isEmpty()) {
        QFile::remove(m_path);
        return {};
    }
    // The entries that cannot be read leave with the file once kept aside: the others are in the store.
    if (!reading.entries.isEmpty()) {
        if (const QString kept = writeAside(reading.unreadable); !kept.isEmpty()) {
            QFile::remove(m_path);
            return kept;
        }
    }
    return moveAside();
}

QString POSPreviousEntryFile::asideName() const
{
    const QString stem = m_path + keptAsideMark + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int suffix = 2; standsAt(target); ++suffix)
        target = QStringLiteral("%1-%2").arg(stem).arg(suffix);
    return target;
}

QString POSPreviousEntryFile::moveAside() const
{
    const QString target = asideName();
    // The link itself moves, wherever it leads: Qt's renames refuse a link that leads nowhere.
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(m_path).toStdString(), QFile::encodeName(target).toStdString(), failure);
    return failure ? QString() : QFileInfo(target).fileName();
}

QString POSPreviousEntryFile::writeAside(const QByteArray &unreadable) const
{
    const QString target = asideName();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(unreadable);
    return file.commit() ? QFileInfo(target).fileName() : QString();
}

QStringList POSPreviousEntryFile::keptAside() const
{
    if (m_path.isEmpty())
        return {};
    const QFileInfo file(m_path);
    return file.dir().entryList({file.fileName() + keptAsideMark + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System,
                                QDir::Name);
}
