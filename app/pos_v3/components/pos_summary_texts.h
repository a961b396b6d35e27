#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The filled-in texts of the customer summary parts.
class POSSummaryTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "selected_contractor" / "selected_contract" with the name put in; empty for no name.
    Q_INVOKABLE static QString contractor(const QString &name);
    Q_INVOKABLE static QString contract(const QString &name);
};
