#pragma once

#include <QString>

#include <stdexcept>

// A receipt that could not be rendered or printed; the text says why, for the cashier.
class ReceiptPrintError : public std::runtime_error
{
public:
    explicit ReceiptPrintError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
