/*
 * Narrows a list of entries by the typed text and reports which single entry that text stands for.
 * Items and text feed the filter, and the view addresses the matches by position, so an index has
 * meaning only against the current items and text. Leaving the field or submitting it settles on
 * an entry or on none and announces the outcome, while tapping a suggestion only changes the text.
 */
#include "controls/auto_complete_text_form_field_controller.h"

#include <QJsonObject>

QString AutoCompleteTextFormFieldController::getItemTitle(const QVariant &item)
{
    if (item.typeId() == QMetaType::QString)
        return item.toString();
    if (item.typeId() == QMetaType::QVariantMap)
        return item.toMap().value(QStringLiteral("title")).toString();
    if (item.typeId() == QMetaType::QJsonObject)
        return item.toJsonObject().value(QStringLiteral("title")).toString();
    return {};
}

QVariantList AutoCompleteTextFormFieldController::optionsBuilder(const QVariantList &items, const QString &text)
{
    if (text.isEmpty())
        return items;
    QVariantList matches;
    for (const QVariant &item : items) {
        if (item.isValid() && !item.isNull() && getItemTitle(item).contains(text, Qt::CaseInsensitive))
            matches << item;
    }
    return matches;
}

void AutoCompleteTextFormFieldController::setItems(const QVariantList &items)
{
    m_items = items;
    emit itemsChanged();
    emit optionsChanged();
}

void AutoCompleteTextFormFieldController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    emit optionsChanged();
    // A new text gives a new list, so the highlight returns to the first match. This comes after
    // optionsChanged, whose handlers still see the old index.
    setHighlightedIndex(0);
}

QStringList AutoCompleteTextFormFieldController::options() const
{
    QStringList titles;
    for (const QVariant &option : optionsBuilder(m_items, m_text))
        titles << getItemTitle(option);
    return titles;
}

void AutoCompleteTextFormFieldController::setHighlightedIndex(int index)
{
    // There is no upper limit here, and setItems leaves the index alone, so it can lie past the
    // last match; onFieldSubmitted checks for that.
    if (index == m_highlightedIndex || index < 0)
        return;
    m_highlightedIndex = index;
    emit highlightedIndexChanged();
}

void AutoCompleteTextFormFieldController::onEditingFinished(bool hasFocus)
{
    if (hasFocus)
        return;
    // The empty text matches every entry here too, so a list of one resolves to it.
    QVariantList matches;
    // Unlike optionsBuilder, this skips invalid and null entries for the empty text too, so they
    // do not count towards the single match.
    for (const QVariant &item : m_items) {
        if (item.isValid() && !item.isNull() && getItemTitle(item).contains(m_text, Qt::CaseInsensitive))
            matches << item;
    }
    resolveTo(matches.size() == 1 ? matches.constFirst() : QVariant());
}

void AutoCompleteTextFormFieldController::onFieldSubmitted()
{
    const QVariantList matches = optionsBuilder(m_items, m_text);
    // With three matches the indexes 0 to 2 pick an entry; index 3, or an empty list, resolves to
    // an invalid value.
    resolveTo(m_highlightedIndex < matches.size() ? matches.at(m_highlightedIndex) : QVariant());
}

void AutoCompleteTextFormFieldController::choose(int optionIndex)
{
    const QVariantList matches = optionsBuilder(m_items, m_text);
    if (optionIndex < 0 || optionIndex >= matches.size())
        return;
    setText(getItemTitle(matches.at(optionIndex)));
}

void AutoCompleteTextFormFieldController::resolveTo(const QVariant &entry)
{
    // An invalid entry leaves the typed text as it is but is still announced. For a valid one the
    // text is completed first, so handlers of resolved already read the full title.
    if (entry.isValid())
        setText(getItemTitle(entry));
    emit resolved(entry);
}

bool AutoCompleteTextFormFieldController::opensAbove(QQuickItem *field, QQuickItem *keepClear, qreal listHeight)
{
    if (!field || !keepClear)
        return false;
    const QRectF fieldRect = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
    const QRectF below(fieldRect.left(), fieldRect.bottom(), fieldRect.width(), listHeight);
    // For a field from 300 to 340 and a list 200 high, the space below runs to 540. An item
    // starting at 500 is hit, and 300 is enough room above, so the list opens upwards; with the
    // field's top at 150 it would stay below.
    return below.intersects(keepClear->mapRectToScene(QRectF(0, 0, keepClear->width(), keepClear->height()))) && fieldRect.top() >= listHeight;
}
