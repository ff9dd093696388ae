// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fetch/WebAddress.h"

namespace fetch {

// Decides which addresses count as web addresses and compares them by origin or by request, with
// defaultPort() making a given and an omitted default port equal.
bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

int defaultPort(const QString& scheme) {
    if (scheme == u"http")
        return 80;
    if (scheme == u"https")
        return 443;
    return -1;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const QString scheme = a.scheme().toLower();
    // The schemes are equal by the time ports are compared, so one default serves both: https
    // without a port gives 443.
    return isWebAddress(a) && isWebAddress(b) && scheme == b.scheme().toLower() &&
           a.host().toLower() == b.host().toLower() &&
           a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

QString requestKey(const QUrl& address) {
    if (!address.isValid() || address.isRelative() || address.host().isEmpty())
        return {};
    QUrl key = address.adjusted(QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    key.setScheme(key.scheme().toLower());
    key.setHost(key.host().toLower());
    // For other schemes both sides are -1 when no port is given, and nothing changes.
    if (key.port() == defaultPort(key.scheme()))
        key.setPort(-1);
    if (key.path().isEmpty())
        key.setPath(QStringLiteral("/"));
    return key.toString(QUrl::FullyEncoded);
}

} // namespace fetch
