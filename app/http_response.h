#pragma once

#include <QByteArray>
#include <QString>

// A raw HTTP answer as the call layer hands it to the clients.
struct HttpResponse
{
    int statusCode = 0;
    QByteArray bodyBytes;
    QString body;
};
