#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The dialogs and bottom sheets open on screen, bottom-most first; the view host draws one pop-up
// per row and hands back the value each one closes with.
class AppSurfaceModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by AppDialogService")

public:
    enum class Kind { ErrorDialog, NoInternet, Dialog, LandscapeDialog, LandscapePopup, BottomSheet };
    Q_ENUM(Kind)

    enum Role { SurfaceIdRole = Qt::UserRole + 1, KindRole, OptionsRole };

    explicit AppSurfaceModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    int open(Kind kind, const QVariantMap &options);
    // Removes the surface and reports its result; a surface already gone is ignored.
    Q_INVOKABLE void close(int surfaceId, const QVariant &result = {});
    Q_INVOKABLE void closeTopmost(const QVariant &result = {});
    // Closes every open dialog (bottom sheets stay) without a result.
    void closeDialogs();
    [[nodiscard]] bool isOpen(int surfaceId) const;
    [[nodiscard]] bool hasOpen(Kind kind) const;

signals:
    void closed(int surfaceId, const QVariant &result);

private:
    struct Surface
    {
        int id = 0;
        Kind kind = Kind::Dialog;
        QVariantMap options;
    };

    QList<Surface> m_surfaces;
    int m_nextId = 1;
};
