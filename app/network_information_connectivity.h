#pragma once

#include "connectivity_source.h"

// The platform's network information: an interface going up or down, or the medium changing.
class NetworkInformationConnectivity : public ConnectivitySource
{
    Q_OBJECT

public:
    explicit NetworkInformationConnectivity(QObject *parent = nullptr);

private:
    void report();
};
