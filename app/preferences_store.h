#pragma once

#include <QSettings>

#include <memory>

// The key-value preferences store: one INI file in the application-support folder.
namespace PreferencesStore {

[[nodiscard]] QString fileName();
[[nodiscard]] std::unique_ptr<QSettings> open();

} // namespace PreferencesStore
