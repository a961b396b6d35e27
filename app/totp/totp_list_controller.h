#pragma once

#include "identity/feature_output_model.h"
#include "totp/totp_card_controller.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The code generator screen: one card per feature of the signed-in user that generates codes.
class TOTPListController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QObject *> cards READ cards CONSTANT)

public:
    // The screen makes it over the signed-in user of the run.
    explicit TOTPListController(QObject *parent = nullptr);
    TOTPListController(const AppModel &appModel, TOTPCardController::Clock now, QObject *parent = nullptr);

    // Features that generate codes: a key, an interval above 0 and no code asked of their holder,
    // in the user's order. A feature without a key or a usable interval could never agree with a
    // protected one, so it is not listed.
    [[nodiscard]] static QList<FeatureOutputModel> generatorFeatures(const QList<FeatureOutputModel> &features);

    [[nodiscard]] QList<QObject *> cards() const { return m_cards; }
    // Stops every card's refresh; the screen calls it when it goes.
    Q_INVOKABLE void onClose();

private:
    QList<QObject *> m_cards;
};
