/*
 * Orders texts for a single-choice view, with the selected one first, and sets a result before
 * asking the view to close.
 */
#include "controls/item_selector_widget_state.h"

// Three items (240) give a height of 200, two (160) give 70.
ItemSelectorWidgetState::ItemSelectorWidgetState(QStringList items, int selectedIndex, QObject *parent)
    : QObject(parent), m_height(80 * items.size() > 200 ? 200 : 70)
{
    // An index outside the list, such as -1, selects nothing and keeps the given order.
    if (selectedIndex >= 0 && selectedIndex < items.size()) {
        m_selectedText = items.at(selectedIndex);
        m_openedWith = m_selectedText;
        for (const QString &text : std::as_const(items)) {
            if (text == *m_selectedText)
                m_displayItems.append(text);
        }
        for (const QString &text : std::as_const(items)) {
            if (text != *m_selectedText)
                m_displayItems.append(text);
        }
    } else {
        m_displayItems = std::move(items);
    }
}

void ItemSelectorWidgetState::choose(const QString &text)
{
    m_selectedText = text;
    emit selectedTextChanged();
    m_result = text;
    emit closeRequested();
}

void ItemSelectorWidgetState::cancel()
{
    m_result = m_openedWith;
    emit closeRequested();
}
