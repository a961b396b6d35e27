#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What CustomerListItemPhotoWidget shows when it has no picture: the person's initials.
class CustomerListItemPhoto : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CustomerListItemPhoto(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] Q_INVOKABLE static QString initialsOf(const QString &title);
};
