#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Opens the maker's privacy policy and terms pages in the system's browser.
class PolicyLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PolicyLinks(QObject *parent = nullptr) : QObject(parent) {}

    // The maker's web site, without a trailing slash.
    [[nodiscard]] static QString website();

    Q_INVOKABLE static void openPrivacyPolicy();
    Q_INVOKABLE static void openTermsAndConditions();
};
