/*
 * Keeps the visible toasts as list rows and times their departure. add() first sends away toasts
 * in the same place, then appends the new one and starts its timers. A toast goes in two steps:
 * markLeaving() lets the view slide it out, and remove() drops its row. The timers carry ids
 * rather than rows, since rows shift when earlier toasts go.
 */
#include "controls/app_toast_model.h"

#include <QTimer>

AppToastModel::AppToastModel(QObject *parent) : QAbstractListModel(parent) {}

int AppToastModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_toasts.size());
}

QVariant AppToastModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Toast &toast = m_toasts.at(index.row());
    switch (role) {
    case KindRole:
        return QVariant::fromValue(toast.kind);
    case TextRole:
        return toast.text;
    case TopOffsetRole:
        return toast.topOffset;
    case ColorRole:
        return colorOf(toast.kind);
    case IconRole:
        return iconOf(toast.kind);
    case LeavingRole:
        return toast.leaving;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppToastModel::roleNames() const
{
    return {{KindRole, "kind"}, {TextRole, "text"}, {TopOffsetRole, "topOffset"}, {ColorRole, "cardColor"}, {IconRole, "icon"},
            {LeavingRole, "leaving"}};
}

void AppToastModel::add(Kind kind, const QString &text, std::optional<qreal> topOffset)
{
    const Toast toast{m_nextId++, kind, text, topOffset.value_or(kDefaultTopOffset)};
    // Toasts shown at one place would be drawn over each other: the newest sends the others away.
    for (const Toast &shown : m_toasts) {
        if (!shown.leaving && sharePlace(shown, toast)) {
            markLeaving(shown.id);
            // The displaced toast's original timers keep running. Displaced at 500 ms, it is
            // removed at 756 ms, and its timers at 1744 and 2000 ms then find no such id and do
            // nothing.
            QTimer::singleShot(kSlideDuration, this, [this, id = shown.id] { remove(id); });
        }
    }
    const int id = toast.id;
    beginInsertRows({}, int(m_toasts.size()), int(m_toasts.size()));
    m_toasts.append(toast);
    endInsertRows();
    // Leaving starts at 2000 - 256 = 1744 ms, so the slide ends as the row is removed. Having the
    // model as context object drops the timers if it is destroyed first.
    QTimer::singleShot(kDuration - kSlideDuration, this, [this, id] { markLeaving(id); });
    QTimer::singleShot(kDuration, this, [this, id] { remove(id); });
}

bool AppToastModel::sharePlace(const Toast &one, const Toast &other)
{
    // A plain toast clashes only with another plain one, whatever their offsets. The other kinds
    // clash with each other at equal offsets: a success and an error both at 120 do, at 120 and
    // 200 they do not.
    if (one.kind == Kind::Plain || other.kind == Kind::Plain)
        return one.kind == other.kind;
    return qFuzzyCompare(one.topOffset, other.topOffset);
}

void AppToastModel::markLeaving(int id)
{
    const auto it = std::ranges::find(m_toasts, id, &Toast::id);
    if (it == m_toasts.end())
        return;
    // May run twice for one toast: displaced at 1600 ms, it is marked then and again by its own
    // timer at 1744 ms, before its removal at 1856 ms. The second time changes nothing.
    it->leaving = true;
    const QModelIndex changed = index(int(it - m_toasts.begin()));
    emit dataChanged(changed, changed, {LeavingRole});
}

void AppToastModel::remove(int id)
{
    const auto it = std::ranges::find(m_toasts, id, &Toast::id);
    // Expected for a toast that was displaced and removed before its own time ran out.
    if (it == m_toasts.end())
        return;
    const int row = int(it - m_toasts.begin());
    beginRemoveRows({}, row, row);
    m_toasts.removeAt(row);
    endRemoveRows();
}

QColor AppToastModel::colorOf(Kind kind)
{
    switch (kind) {
    case Kind::Success:
        return QColor(0x48A53A);
    case Kind::Error:
        return QColor(0xF31717);
    case Kind::Neutral:
        return QColor(0x9E9E9E);
    // Leaves the switch for the colour below; with no default case, a compiler can warn when a new
    // kind is not handled.
    case Kind::Plain:
        break;
    }
    return QColor(0x22242A);
}

QString AppToastModel::iconOf(Kind kind)
{
    switch (kind) {
    case Kind::Success:
        return QStringLiteral("qrc:/Vendora/assets/success_toast_icon.svg");
    case Kind::Error:
    case Kind::Neutral:
        return QStringLiteral("qrc:/Vendora/assets/error_toast_icon.svg");
    case Kind::Plain:
        break;
    }
    // Plain toasts have no icon, so they get an empty string.
    return {};
}
