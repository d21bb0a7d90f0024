#include "shellopen.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace {

DesktopOpener& currentOpener() {
    static DesktopOpener opener = [](const QUrl& address) {
        return QDesktopServices::openUrl(address);
    };
    return opener;
}

bool isWebScheme(const QString& scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool hasControlCharacters(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// The web address for `text`, or an empty URL when it is not one.
QUrl webAddress(const QString& text) {
    QString address = text.trimmed();
    if (address.isEmpty() || hasControlCharacters(address))
        return {};
    // A leading "name:" that is not a host followed by its port is a scheme
    // of its own ("javascript:", "file:", "mailto:", a drive letter ...).
    static const QRegularExpression schemePrefix(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    const QRegularExpressionMatch scheme = schemePrefix.match(address);
    if (scheme.hasMatch()) {
        if (!isWebScheme(scheme.captured(1)))
            return {};
    } else {
        address.prepend(QLatin1String("http://"));
    }
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || !isWebScheme(url.scheme()) || url.host().isEmpty())
        return {};
    return url;
}

} // namespace

DesktopOpener ReplaceDesktopOpener(DesktopOpener opener) {
    return std::exchange(currentOpener(), std::move(opener));
}

bool OpenWebsite(const QString& address) {
    const QUrl url = webAddress(address);
    return url.isValid() && currentOpener()(url);
}

bool OpenMail(const QString& address, const QString& subject) {
    const QByteArray target = "mailto:" + QUrl::toPercentEncoding(address.trimmed(), "@") +
                              "?subject=" + QUrl::toPercentEncoding(subject);
    return currentOpener()(QUrl::fromEncoded(target, QUrl::StrictMode));
}
