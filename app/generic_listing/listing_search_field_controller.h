#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The search box of the listings: it reports its text 800 ms after the last edit, at once on
// Enter, on the search button and when cleared. The pending report belongs to the field: it is
// dropped with it, and a report made at once replaces it.
class ListingSearchFieldController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool trim READ trim WRITE setTrim NOTIFY trimChanged)
    Q_PROPERTY(bool hasEditorText READ hasEditorText NOTIFY editorTextChanged)

public:
    static constexpr std::chrono::milliseconds debounce{800};

    explicit ListingSearchFieldController(QObject *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] bool trim() const { return m_trim; }
    [[nodiscard]] bool hasEditorText() const { return !m_editorText.isEmpty(); }
    [[nodiscard]] bool isReportPending() const { return m_timer->isActive(); }

    // The owner's text; setting it to "" empties the editor.
    void setText(const QString &text);
    void setTrim(bool trim);

    // The text the field opens with: shown, and the owner's, without a report.
    Q_INVOKABLE void setInitialText(const QString &text);
    Q_INVOKABLE void edited(const QString &editorText);
    Q_INVOKABLE void submitted();
    Q_INVOKABLE void searchPressed();
    Q_INVOKABLE void cleared();

signals:
    void textChanged();
    void trimChanged();
    void editorTextChanged();
    // The editor must be emptied.
    void editorCleared();
    // The text handed to the owner.
    void reported(const QString &text);

private:
    [[nodiscard]] QString handedOut(const QString &text) const { return m_trim ? text.trimmed() : text; }
    void reportNow();

    QString m_text;
    QString m_editorText;
    bool m_trim = false;
    QTimer *m_timer;
};
