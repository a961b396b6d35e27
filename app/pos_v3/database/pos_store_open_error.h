#pragma once

#include <QString>

#include <stdexcept>

// A store file refused at open for a reason the user can act on. It carries the key of the
// translated text shown to the user and the one value that text holds; what() is the English
// detail for the log.
class POSStoreOpenError : public std::runtime_error
{
public:
    POSStoreOpenError(QString key, QString value, const QString &detail)
        : std::runtime_error(detail.toStdString()), m_key(std::move(key)), m_value(std::move(value))
    {
    }

    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] const QString &value() const { return m_value; }

private:
    QString m_key;
    QString m_value;
};
