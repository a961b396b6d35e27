#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The leading button of CustomAppBar: asks the screen's leave check before going back.
class AppBarBackAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's controller with its leave check")

public:
    // Answers whether the page may be left; no answer lets it go.
    using CanPop = std::function<QCoro::Task<std::optional<bool>>()>;

    explicit AppBarBackAction(CanPop canPop = {}, QObject *parent = nullptr);

    // The back arrow: waits for the check and leaves unless it answered no.
    Q_INVOKABLE void backPressed();
    // The home picture: starts the check without waiting for it and leaves at once.
    Q_INVOKABLE void homePressed();
    QCoro::Task<> goBackAfterCheck();
    // The check alone, for other ways out of the screen: true unless it answered no or failed.
    QCoro::Task<bool> mayLeave();

signals:
    void leaveRequested();

private:
    CanPop m_canPop;
};
