#pragma once

#include <QObject>
#include <QString>

enum class ConnectivityResult { Bluetooth, Wifi, Ethernet, Mobile, Vpn, Other, None };

[[nodiscard]] QString connectivityResultName(ConnectivityResult result);

// Reports each change of the platform's network connectivity.
class ConnectivitySource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void connectivityChanged(ConnectivityResult result);
};
