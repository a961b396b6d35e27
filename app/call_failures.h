#pragma once

#include <QNetworkReply>
#include <QString>

#include <stdexcept>

// The ways a service call can fail besides 401, kept apart so the error policy can tell them apart.

// The request never got a complete answer: refused, reset, dropped, name not resolved.
class ConnectionException : public std::runtime_error
{
public:
    ConnectionException(QNetworkReply::NetworkError error, const QString &text)
        : std::runtime_error(text.toStdString()), m_error(error)
    {
    }

    [[nodiscard]] QNetworkReply::NetworkError error() const { return m_error; }

private:
    QNetworkReply::NetworkError m_error;
};

// The answer stalled for longer than the transfer time-out.
class TimeoutException : public std::runtime_error
{
public:
    explicit TimeoutException(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// The answer is not JSON at all.
class FormatException : public std::runtime_error
{
public:
    explicit FormatException(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// The answer is JSON but a value has the wrong type: a fault on one side of the contract.
class TypeException : public std::runtime_error
{
public:
    explicit TypeException(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// No usable deployment settings: the app does not know where the service is.
class ConfigurationException : public std::runtime_error
{
public:
    explicit ConfigurationException(const QString &text) : std::runtime_error(text.toStdString()) {}
};
