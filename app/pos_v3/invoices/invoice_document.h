#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Opens an invoice's printable document as a page with its download, share and print actions.
class InvoiceDocument : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static InvoiceDocument *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    // With autoPrint the document is printed once shown.
    Q_INVOKABLE static void open(const QString &pdf, bool autoPrint);
    // The page and what it is given, as pushed.
    [[nodiscard]] static QUrl pageSource();
    [[nodiscard]] static QVariantMap pageProperties(const QString &pdf, bool autoPrint);

private:
    using QObject::QObject;
};
