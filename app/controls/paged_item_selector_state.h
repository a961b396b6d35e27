#pragma once

#include "controls/paged_item_selector.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The running paged selector: the search text reported 800 ms after the last keystroke (at once
// when cleared), the filter values from the filter form, the selection and the single choice.
class PagedItemSelectorState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showPagedItemSelector")
    Q_PROPERTY(PagingController *pagingController READ pagingController CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool hasSearchText READ hasSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool hasFilters READ hasFilters CONSTANT)
    Q_PROPERTY(bool showInPopup READ showInPopup CONSTANT)
    Q_PROPERTY(QUrl leadingView READ leadingView CONSTANT)
    Q_PROPERTY(QUrl trailingView READ trailingView CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(int selectionRevision READ selectionRevision NOTIFY selectionChanged)
    // False while the rows shown answer an earlier text: the search of the text typed since waits
    // for the pause, and until then no row is taken or reached by the keyboard.
    Q_PROPERTY(bool rowsAnswerSearch READ rowsAnswerSearch NOTIFY rowsAnswerSearchChanged)

public:
    static constexpr std::chrono::milliseconds debounce{800};

    explicit PagedItemSelectorState(PagedItemSelector selector, QObject *parent = nullptr);

    [[nodiscard]] PagingController *pagingController() const { return m_selector.pagingController; }
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    // The suffix shows the clear button only for a text with more than blanks.
    [[nodiscard]] bool hasSearchText() const { return !m_searchText.trimmed().isEmpty(); }
    [[nodiscard]] bool hasFilters() const { return !m_selector.filters.isEmpty(); }
    [[nodiscard]] bool showInPopup() const { return m_selector.showInPopup; }
    [[nodiscard]] QUrl leadingView() const { return m_selector.leadingView; }
    [[nodiscard]] QUrl trailingView() const { return m_selector.trailingView; }
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] int selectionRevision() const { return m_selectionRevision; }
    [[nodiscard]] bool rowsAnswerSearch() const { return !m_searchWorker->isActive(); }
    [[nodiscard]] const QVariantMap &filterValues() const { return m_filterValues; }
    [[nodiscard]] const QVariantList &selection() const { return m_selection; }
    // The list the selector closed with; none while open or when dismissed.
    [[nodiscard]] const std::optional<QVariantList> &result() const { return m_result; }

    // Every keystroke: the text as typed; the search callback follows after the pause.
    void setSearchText(const QString &text);
    // The search callback with the current text and filter values.
    Q_INVOKABLE void onFilterUpdate();
    // The clear button: empty text, reported at once.
    Q_INVOKABLE void clear();
    // A row chosen: it closes the selector with that entry, unless the rows answer an earlier text.
    Q_INVOKABLE void onTapSingle(const QVariant &entry);
    // Opens the filter form over the current values; its "done" replaces them and reports.
    Q_INVOKABLE void openFilters();
    // The values the filter form handed over.
    void applyFilterValues(const QList<std::pair<QString, QString>> &values);
    // The filter fields the form shows: every field a text field holding the current value.
    [[nodiscard]] QList<FilterDefinition> filterForm() const;

    // The list's height limits for a window of that height: in a dialog between 25 % and 55 %,
    // in a sheet at most 80 %.
    [[nodiscard]] Q_INVOKABLE qreal listMinimumHeight(qreal windowHeight) const;
    [[nodiscard]] Q_INVOKABLE qreal listMaximumHeight(qreal windowHeight) const;

    [[nodiscard]] Q_INVOKABLE bool isSelected(const QVariant &entry) const;
    // What a row's trailing view is given: the entry and the caller's trailing properties.
    [[nodiscard]] Q_INVOKABLE QVariantMap trailingProperties(const QVariant &entry) const;
    [[nodiscard]] Q_INVOKABLE QString titleOf(const QVariant &entry) const;
    [[nodiscard]] Q_INVOKABLE QString subtitleOf(const QVariant &entry) const;
    [[nodiscard]] Q_INVOKABLE bool hasSubtitle(const QVariant &entry) const;
    // A customer's subtitle (a phone) runs left to right, at the line's end, in a right-to-left language.
    [[nodiscard]] Q_INVOKABLE bool subtitleIsLeftToRight(const QVariant &entry) const;

signals:
    void searchTextChanged();
    void rowsAnswerSearchChanged();
    void selectionChanged();
    void closeRequested();

private:
    PagedItemSelector m_selector;
    QString m_searchText;
    QVariantMap m_filterValues;
    QVariantList m_selection;
    int m_selectionRevision = 0;
    std::optional<QVariantList> m_result;
    QTimer *m_searchWorker;
};
