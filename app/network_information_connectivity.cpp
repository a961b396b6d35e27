/*
 * Turns the platform's network events into connectivityChanged signals. The constructor connects
 * two kinds of event to report(), which ignores what each signal carries and reads the current
 * state afresh. Two events close together can therefore emit the same result twice.
 */
#include "network_information_connectivity.h"

#include <QNetworkInformation>

NetworkInformationConnectivity::NetworkInformationConnectivity(QObject *parent) : ConnectivitySource(parent)
{
    // Without a backend for this platform no events come; the periodic probe still decides.
    if (!QNetworkInformation::loadDefaultBackend())
        return;
    // The instance exists once a backend has loaded, and report() runs from these connections, so
    // it can use the pointer without a null check.
    const QNetworkInformation *information = QNetworkInformation::instance();
    connect(information, &QNetworkInformation::reachabilityChanged, this, &NetworkInformationConnectivity::report);
    connect(information, &QNetworkInformation::transportMediumChanged, this, &NetworkInformationConnectivity::report);
}

void NetworkInformationConnectivity::report()
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    // Reachability is judged before the medium, as a medium may still be named while disconnected.
    // Other levels fall through: local reachability over Wi-Fi still gives Wifi.
    if (information->reachability() == QNetworkInformation::Reachability::Disconnected) {
        emit connectivityChanged(ConnectivityResult::None);
        return;
    }
    switch (information->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: emit connectivityChanged(ConnectivityResult::Ethernet); return;
    case QNetworkInformation::TransportMedium::WiFi: emit connectivityChanged(ConnectivityResult::Wifi); return;
    case QNetworkInformation::TransportMedium::Cellular: emit connectivityChanged(ConnectivityResult::Mobile); return;
    case QNetworkInformation::TransportMedium::Bluetooth: emit connectivityChanged(ConnectivityResult::Bluetooth); return;
    case QNetworkInformation::TransportMedium::Unknown: emit connectivityChanged(ConnectivityResult::Other); return;
    }
}
