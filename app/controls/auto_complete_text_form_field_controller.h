#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The suggestions of AutoCompleteTextFormField and how what was typed resolves to one entry.
// Entries are texts or records with a "title" (LocalizedObject maps); anything else has an empty title.
class AutoCompleteTextFormFieldController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The titles of the entries that match the text, in list order.
    Q_PROPERTY(QStringList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(int highlightedIndex READ highlightedIndex WRITE setHighlightedIndex NOTIFY highlightedIndexChanged)

public:
    using QObject::QObject;

    [[nodiscard]] static QString getItemTitle(const QVariant &item);
    // The empty text gives every entry; another text the entries whose title holds it, case aside.
    [[nodiscard]] static QVariantList optionsBuilder(const QVariantList &items, const QString &text);

    [[nodiscard]] const QVariantList &items() const { return m_items; }
    void setItems(const QVariantList &items);
    [[nodiscard]] const QString &text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] QStringList options() const;
    [[nodiscard]] int highlightedIndex() const { return m_highlightedIndex; }
    void setHighlightedIndex(int index);

    // The field lost or gained focus, or a suggestion was chosen: exactly one match resolves to it.
    Q_INVOKABLE void onEditingFinished(bool hasFocus);
    // The keyboard's done action takes the highlighted suggestion; without one nothing is resolved.
    Q_INVOKABLE void onFieldSubmitted();
    // A tapped suggestion becomes the text; the field then lets go of the focus.
    Q_INVOKABLE void choose(int optionIndex);
    // Whether a list of that height opens above the field: only when below it would cover
    // `keepClear` and the window has room above the field.
    Q_INVOKABLE static bool opensAbove(QQuickItem *field, QQuickItem *keepClear, qreal listHeight);

signals:
    void itemsChanged();
    void textChanged();
    void optionsChanged();
    void highlightedIndexChanged();
    // The entry the text resolved to, or an undefined value when it resolved to none.
    void resolved(const QVariant &entry);

private:
    void resolveTo(const QVariant &entry);

    QVariantList m_items;
    QString m_text;
    int m_highlightedIndex = 0;
};
