#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The app's page in the mobile store, offered where a feature is not available here.
class AppUpdater : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AppUpdater(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] static QUrl playStoreUrl();
    // Opens the store page in the system's browser.
    Q_INVOKABLE static void openPlayStore();
};
