/*
 * Gives each kind of connectivity a fixed lower-case name.
 */
#include "connectivity_source.h"

QString connectivityResultName(ConnectivityResult result)
{
    switch (result) {
    case ConnectivityResult::Bluetooth: return QStringLiteral("bluetooth");
    case ConnectivityResult::Wifi: return QStringLiteral("wifi");
    case ConnectivityResult::Ethernet: return QStringLiteral("ethernet");
    case ConnectivityResult::Mobile: return QStringLiteral("mobile");
    case ConnectivityResult::Vpn: return QStringLiteral("vpn");
    case ConnectivityResult::Other: return QStringLiteral("other");
    case ConnectivityResult::None: return QStringLiteral("none");
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new enumerator lacks its case.
    return QStringLiteral("other");
}
