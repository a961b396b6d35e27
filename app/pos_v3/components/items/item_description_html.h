#pragma once

#include <QString>

// An item's description from the service as rich text that loads nothing: scripts, pictures and
// outside style sheets are dropped, the text and its plain formatting stay.
namespace ItemDescriptionHtml {

[[nodiscard]] QString sanitize(const QString &html);

} // namespace ItemDescriptionHtml
