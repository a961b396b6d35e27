/*
 * Owns a keyboard scanner and passes its non-empty codes on, whether or not isScanning is set, as
 * the scanner's start and stop do nothing.
 */
#include "sunmi_scanner_controller.h"

#include "keyboard_wedge_scanner.h"

SunmiScannerController::SunmiScannerController(QObject *parent)
    : QObject(parent), m_scanner(std::make_unique<KeyboardWedgeScanner>())
{
    // The subscription ends with the scanner, which this controller owns.
    connect(m_scanner.get(), &KeyboardWedgeScanner::codeRead, this, [this](const QString &code) {
        if (!code.isEmpty())
            emit scanned(code);
    });
}

// Defined here because unique_ptr needs the complete KeyboardWedgeScanner to delete it, and the
// header only declares it.
SunmiScannerController::~SunmiScannerController() = default;

void SunmiScannerController::startScanning()
{
    m_scanner->start();
    setScanning(true);
}

void SunmiScannerController::stopScanning()
{
    m_scanner->stop();
    setScanning(false);
}

void SunmiScannerController::setScanning(bool scanning)
{
    if (m_isScanning == scanning)
        return;
    m_isScanning = scanning;
    emit isScanningChanged();
}
