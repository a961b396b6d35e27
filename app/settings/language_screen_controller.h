#pragma once

#include "logger_with_tag.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppModel;

// The language screen: the language chosen on it, and applying and storing that choice.
class LanguageScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList languages READ languages CONSTANT)
    Q_PROPERTY(QString chosenLanguage READ chosenLanguage WRITE setChosenLanguage NOTIFY chosenLanguageChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // The screen makes it over the signed-in user of the run; leaving goes back one page.
    explicit LanguageScreenController(QObject *parent = nullptr);
    LanguageScreenController(AppModel &appModel, std::function<void()> close, QObject *parent = nullptr);

    [[nodiscard]] static QStringList languages();
    [[nodiscard]] const QString &chosenLanguage() const { return m_chosenLanguage; }
    // Only marks the language; nothing is applied or stored until "confirm".
    void setChosenLanguage(const QString &name);
    [[nodiscard]] bool busy() const { return m_busy; }

    // Applies and stores the language of that display name, then closes the screen.
    QCoro::Task<> changeLanguage(QString name);
    Q_INVOKABLE void confirm();

signals:
    void chosenLanguageChanged();
    void busyChanged();

private:
    void setBusy(bool busy);

    AppModel &m_appModel;
    std::function<void()> m_close;
    QString m_chosenLanguage;
    bool m_busy = false;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("LanguageScreen"));
};
