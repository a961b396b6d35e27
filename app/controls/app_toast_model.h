#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

// The toasts on screen, newest last; each removes itself when its time is up.
class AppToastModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by AppDialogService")

public:
    // Plain is the text-only toast; the others are the top toasts of AppBotToast.
    enum class Kind { Plain, Success, Error, Neutral };
    Q_ENUM(Kind)

    enum Role { KindRole = Qt::UserRole + 1, TextRole, TopOffsetRole, ColorRole, IconRole, LeavingRole };

    static constexpr std::chrono::milliseconds kDuration{2000};
    // The last part of a toast's time, in which it slides out.
    static constexpr std::chrono::milliseconds kSlideDuration{256};
    static constexpr qreal kDefaultTopOffset = 120;

    explicit AppToastModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void add(Kind kind, const QString &text, std::optional<qreal> topOffset = {});

    [[nodiscard]] static QColor colorOf(Kind kind);
    [[nodiscard]] static QString iconOf(Kind kind);

private:
    struct Toast
    {
        int id = 0;
        Kind kind = Kind::Plain;
        QString text;
        qreal topOffset = kDefaultTopOffset;
        bool leaving = false;
    };

    [[nodiscard]] static bool sharePlace(const Toast &one, const Toast &other);
    void markLeaving(int id);
    void remove(int id);

    QList<Toast> m_toasts;
    int m_nextId = 1;
};
