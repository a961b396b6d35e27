#pragma once

#include <QUrl>

#include <functional>

class PolicyPresenter;

// Opens web links with the platform's default handler.
class UrlHelper
{
public:
    using Opener = std::function<bool(const QUrl &)>;

    explicit UrlHelper(PolicyPresenter &presenter, Opener opener = defaultOpener());

    // A text that does not begin with "http" gets "https://" in front; when nothing can open
    // the address the toast "could_not_open_url" is shown.
    void openLink(const QString &text) const;

    [[nodiscard]] static Opener defaultOpener();

private:
    PolicyPresenter &m_presenter;
    Opener m_opener;
};
