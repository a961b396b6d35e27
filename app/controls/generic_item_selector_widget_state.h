#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The searchable single-choice list behind GenericItemSelectorWidget: the chosen entries first,
// the rest in their order, narrowed by a case-insensitive search anywhere in the title. Entries
// are lookup maps ({id, title}), customers or texts; equality is the entries' own.
class GenericItemSelectorWidgetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by AppGenericItemSelector")
    Q_PROPERTY(QVariantList filteredItems READ filteredItems NOTIFY filteredItemsChanged)
    Q_PROPERTY(QVariantList initialItems READ initialItems NOTIFY filteredItemsChanged)
    Q_PROPERTY(bool hasItems READ hasItems CONSTANT)
    Q_PROPERTY(bool isSearchable READ isSearchable CONSTANT)
    Q_PROPERTY(bool showInPopup READ showInPopup CONSTANT)
    Q_PROPERTY(QUrl emptyView READ emptyView CONSTANT)
    Q_PROPERTY(QVariantMap emptyViewProperties READ emptyViewProperties CONSTANT)
    Q_PROPERTY(QUrl noResultView READ noResultView CONSTANT)
    Q_PROPERTY(QVariantMap noResultViewProperties READ noResultViewProperties CONSTANT)

public:
    // A view given by the caller: the QML file and its properties.
    struct View
    {
        QUrl source;
        QVariantMap properties;
    };

    struct Options
    {
        QVariantList items;
        QVariantList initialItems;
        bool isSearchable = false;
        bool showInPopup = false;
        View emptyView;
        View noResultWidget;
    };

    explicit GenericItemSelectorWidgetState(Options options, QObject *parent = nullptr);

    [[nodiscard]] const QVariantList &filteredItems() const { return m_filteredItems; }
    [[nodiscard]] const QVariantList &initialItems() const { return m_selection; }
    [[nodiscard]] const QVariantList &sortedItems() const { return m_sortedItems; }
    [[nodiscard]] bool hasItems() const { return !m_options.items.isEmpty(); }
    [[nodiscard]] bool isSearchable() const { return m_options.isSearchable; }
    [[nodiscard]] bool showInPopup() const { return m_options.showInPopup; }
    [[nodiscard]] QUrl emptyView() const { return m_options.emptyView.source; }
    [[nodiscard]] QVariantMap emptyViewProperties() const { return m_options.emptyView.properties; }
    [[nodiscard]] QUrl noResultView() const { return m_options.noResultWidget.source; }
    [[nodiscard]] QVariantMap noResultViewProperties() const { return m_options.noResultWidget.properties; }

    void prepareSortedItems();
    void prepareFilteredItems();
    // The search text changed (every keystroke, and the clear button with "").
    Q_INVOKABLE void onFilterUpdate(const QString &searchText);
    // The entry becomes the whole selection and the view closes with it.
    Q_INVOKABLE void onTapSingle(const QVariant &entry);

    // The list the view closed with; none while open or when it was dismissed.
    [[nodiscard]] const std::optional<QVariantList> &result() const { return m_result; }

    // The list's height limits for a window of that height: a quarter at least for a searchable
    // dialog; at most 55 % in a dialog, 80 % in a sheet.
    [[nodiscard]] Q_INVOKABLE qreal listMinimumHeight(qreal windowHeight) const;
    [[nodiscard]] Q_INVOKABLE qreal listMaximumHeight(qreal windowHeight) const;

    [[nodiscard]] Q_INVOKABLE bool isSelected(const QVariant &entry) const;
    // The shown title: a record's title, a text itself.
    [[nodiscard]] Q_INVOKABLE static QString titleOf(const QVariant &entry);
    // A customer's phone; "" for every other entry.
    [[nodiscard]] Q_INVOKABLE static QString subtitleOf(const QVariant &entry);

signals:
    void filteredItemsChanged();
    void closeRequested();

private:
    Options m_options;
    QVariantList m_selection;
    QVariantList m_sortedItems;
    QVariantList m_filteredItems;
    std::optional<QVariantList> m_result;
};
