/*
 * Holds the raw editor text and the text handed to the owner, and decides when the owner hears of
 * an edit. Edits restart a timer; submitting, searching and clearing stop it and report at once.
 * Trimming affects only what is handed out, never the editor's text.
 */
#include "generic_listing/listing_search_field_controller.h"

ListingSearchFieldController::ListingSearchFieldController(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(debounce);
    // The text is read when the timer fires, so the report carries the latest edit and the trim
    // setting of that moment.
    connect(m_timer, &QTimer::timeout, this, [this] { emit reported(handedOut(m_editorText)); });
}

void ListingSearchFieldController::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    // Only an empty text reaches the editor; other texts leave it alone. The second test spares a
    // repeated editorCleared when cleared() has already emptied it.
    if (text.isEmpty() && !m_editorText.isEmpty()) {
        m_editorText.clear();
        emit editorTextChanged();
        emit editorCleared();
    }
}

void ListingSearchFieldController::setTrim(bool trim)
{
    if (m_trim == trim)
        return;
    m_trim = trim;
    emit trimChanged();
}

void ListingSearchFieldController::setInitialText(const QString &text)
{
    m_editorText = text;
    emit editorTextChanged();
    m_text = handedOut(text);
    emit textChanged();
}

void ListingSearchFieldController::edited(const QString &editorText)
{
    m_editorText = editorText;
    emit editorTextChanged();
    m_text = handedOut(editorText);
    emit textChanged();
    // Starting a running timer restarts it: edits at 0, 300 and 700 ms lead to one report, at
    // about 1500 ms.
    m_timer->start();
}

void ListingSearchFieldController::submitted()
{
    reportNow();
}

void ListingSearchFieldController::searchPressed()
{
    reportNow();
}

void ListingSearchFieldController::cleared()
{
    m_editorText.clear();
    emit editorTextChanged();
    emit editorCleared();
    // Runs before the report, so text() is already empty when the owner hears it.
    setText(QString());
    reportNow();
}

void ListingSearchFieldController::reportNow()
{
    // The report made now stands for the pending one: the owner hears each text once.
    m_timer->stop();
    emit reported(handedOut(m_editorText));
}
