#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Checks addresses that come from the service before a view loads them.
class WebAddress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit WebAddress(QObject *parent = nullptr) : QObject(parent) {}

    // The address with surrounding blanks removed, when it is a well-formed http(s) address;
    // otherwise an empty URL.
    [[nodiscard]] Q_INVOKABLE static QUrl wellFormed(const QString &text);
};
