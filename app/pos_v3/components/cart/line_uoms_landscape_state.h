#pragma once

#include "pos_v3/models/cart_line.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class PolicyPresenter;

// The quantities pop-up of a cart line: a whole count per unit of the item, largest unit first,
// turned into one quantity in base units. The caller decides whether it takes the total; the
// counts go into the line only with a total that was taken.
class LineUOMsLandscapeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The cart table and the line editor open the quantities pop-up")
    Q_PROPERTY(QStringList unitNames READ unitNames CONSTANT)
    Q_PROPERTY(QStringList texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QVariantList invalid READ invalid NOTIFY textsChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY textsChanged)

public:
    using Counts = QMap<QString, int>;
    // Answers whether the total was taken.
    using Accept = std::function<QCoro::Task<bool>(double total, Counts counts)>;

    LineUOMsLandscapeState(CartLinePtr line, PolicyPresenter &presenter, Accept accept, QObject *parent = nullptr);

    [[nodiscard]] QStringList unitNames() const;
    [[nodiscard]] const QStringList &texts() const { return m_texts; }
    [[nodiscard]] QVariantList invalid() const;
    [[nodiscard]] bool isValid() const;

    // A count: empty is 0, otherwise a whole number of 0 or more; anything else is none.
    [[nodiscard]] static std::optional<int> readCount(const QString &text);

    // The pop-up, 600 by 500, until a save was taken or it was closed; the state goes with it.
    static QCoro::Task<> show(QPointer<LineUOMsLandscapeState> state);

    Q_INVOKABLE void setText(int index, const QString &text);
    Q_INVOKABLE void save() { onSave(); }
    // Answers whether the caller took the total.
    QCoro::Task<bool> onSave();

signals:
    void textsChanged();
    void saved();

private:
    [[nodiscard]] bool isInvalid(qsizetype index) const;

    CartLinePtr m_line;
    PolicyPresenter &m_presenter;
    Accept m_accept;
    QList<ItemUnitOfMeasurement> m_units;
    QStringList m_texts;
    QList<bool> m_touched;
    bool m_saving = false;
};
