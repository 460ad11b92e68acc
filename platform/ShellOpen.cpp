#include "platform/ShellOpen.h"

#include <QDesktopServices>

namespace platform {

namespace {
std::function<bool(const QUrl&)>& hookForTests()
{
    static std::function<bool(const QUrl&)> hook;
    return hook;
}
} // namespace

QUrl mailtoUrl(const QString& address, const QString& subject)
{
    // Everything except the unreserved characters and '@' is percent-encoded,
    // and QUrl is told the parts are already encoded, so nothing in them is
    // read as a delimiter.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(QString::fromLatin1(QUrl::toPercentEncoding(address, "@")), QUrl::StrictMode);
    if (!subject.isEmpty())
        url.setQuery(QLatin1String("subject=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                     QUrl::StrictMode);
    return url;
}

QUrl webUrl(const QString& text)
{
    QString written = text.trimmed();
    if (!written.contains(QLatin1String("://")))
        written.prepend(QLatin1String("https://"));
    QUrl url(written, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

bool shellOpen(const QUrl& url)
{
    if (hookForTests())
        return hookForTests()(url);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

void setShellOpenHookForTests(std::function<bool(const QUrl&)> hook)
{
    hookForTests() = std::move(hook);
}

} // namespace platform
