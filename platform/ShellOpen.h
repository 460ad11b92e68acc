#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// A mailto: URL built from its parts. The address is percent-encoded as a
// whole, so characters such as '?', '&', '#', '%' or line breaks in it can
// never add headers or parameters; the only query item is "subject".
QUrl mailtoUrl(const QString& address, const QString& subject);

// The URL of a web page given as text ("www.example.com" or a full http(s)
// URL). Only http and https are accepted; anything else gives an invalid QUrl.
QUrl webUrl(const QString& text);

// Hands the URL to the desktop (mail program, browser). Returns false when the
// URL is invalid or the desktop could not open it.
bool shellOpen(const QUrl& url);

// Tests capture the URL instead of opening it; an empty function restores the
// real behaviour.
void setShellOpenHookForTests(std::function<bool(const QUrl&)> hook);

} // namespace platform
