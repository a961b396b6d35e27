#pragma once

#include "logger_with_tag.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The entries of a paged list and where its loading stands. The owner's page-request listener
// loads each page by its key; the list view asks for the next one through fetchMore. A refresh
// starts again from the first key, and a page that answers after a refresh is dropped.
class PagingController : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the selector's caller")
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)

public:
    enum class Status { LoadingFirstPage, FirstPageError, NoItemsFound, Ongoing, LoadingNextPage, SubsequentPageError, Completed };
    Q_ENUM(Status)

    enum Role { EntryRole = Qt::UserRole + 1 };

    struct Page
    {
        QVariantList items;
        // None for the last page.
        std::optional<int> nextPageKey;
    };
    using PageRequestListener = std::function<QCoro::Task<Page>(int pageKey)>;

    explicit PagingController(int firstPageKey, QObject *parent = nullptr);

    void setPageRequestListener(PageRequestListener listener) { m_listener = std::move(listener); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] const QString &errorText() const { return m_errorText; }
    [[nodiscard]] const QVariantList &itemList() const { return m_items; }

    // Forgets every page and loads the first one again.
    Q_INVOKABLE void refresh();
    // The view built its last row: the next page is asked when there is one and none is on its way.
    Q_INVOKABLE void loadMore() { fetchMore({}); }
    // Asks the page that failed once more.
    Q_INVOKABLE void retryLastFailedRequest();

signals:
    void statusChanged();

private:
    QCoro::Task<> load(int pageKey);
    void setStatus(Status status, QString errorText = {});

    int m_firstPageKey;
    PageRequestListener m_listener;
    QVariantList m_items;
    std::optional<int> m_nextPageKey;
    int m_failedPageKey = 0;
    Status m_status = Status::LoadingFirstPage;
    QString m_errorText;
    quint64 m_generation = 0;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("PagingController"));
};
