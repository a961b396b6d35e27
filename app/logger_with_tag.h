/*
 * Pairs a DevLogger with a fixed tag, so that the owner passes only the message. Both logging
 * calls are const and can be used from const methods.
 */
#pragma once

#include "dev_logger.h"

#include <QString>

// The tagged logger every component owns.
class LoggerWithTag
{
public:
    explicit LoggerWithTag(QString tag, DevLogger logger = {}) : m_tag(std::move(tag)), m_logger(logger) {}

    void info(const QString &message) const { m_logger.info(message, m_tag); }
    void error(const QString &message) const { m_logger.error(message, m_tag); }
    [[nodiscard]] const QString &tag() const { return m_tag; }

private:
    QString m_tag;
    DevLogger m_logger;
};

inline LoggerWithTag makeLogger(const QString &tag)
{
    return LoggerWithTag(tag, DevLogger{});
}
