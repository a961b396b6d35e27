#pragma once

#include <QString>

#include <optional>

// The identity providers a user can sign in with.
enum class OAuthProvider { Microsoft, Apple };

// "OAuthProvider." + the provider's name: the form the last provider is stored in.
[[nodiscard]] QString oauthProviderText(OAuthProvider provider);
[[nodiscard]] std::optional<OAuthProvider> oauthProviderFromText(const QString &text);
