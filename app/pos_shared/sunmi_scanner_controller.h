#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class KeyboardWedgeScanner;

// The scanner pad's state: its own scanner client, scanning while the pad is held, and every code
// read handed on as `scanned`.
class SunmiScannerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)

public:
    explicit SunmiScannerController(QObject *parent = nullptr);
    ~SunmiScannerController() override;

    [[nodiscard]] bool isScanning() const { return m_isScanning; }

    Q_INVOKABLE void startScanning();
    Q_INVOKABLE void stopScanning();

signals:
    void isScanningChanged();
    void scanned(const QString &code);

private:
    void setScanning(bool scanning);

    std::unique_ptr<KeyboardWedgeScanner> m_scanner;
    bool m_isScanning = false;
};
