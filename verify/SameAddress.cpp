// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/SameAddress.h"

#include "fetch/WebAddress.h"

namespace verify {

QString comparisonKey(const QUrl& address) {
    if (!address.isValid() || address.isRelative() || address.host().isEmpty())
        return {};
    const QString scheme = address.scheme().toLower();
    QString host = address.host(QUrl::FullyEncoded).toLower();
    if (host.startsWith(u"www.") && host.size() > 4)
        host.remove(0, 4);
    const int port = address.port(fetch::defaultPort(scheme));
    QString path = address.path(QUrl::FullyEncoded);
    // Only one slash goes: "/a//" becomes "/a/", and "/" becomes empty, which the next step turns
    // back into "/".
    if (path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty())
        path = QStringLiteral("/");
    QString key = scheme + QStringLiteral("://") + host + u':' + QString::number(port) + path;
    // A bare "?" counts as a query, so "/a?" and "/a" get different keys.
    if (address.hasQuery())
        key += u'?' + address.query(QUrl::FullyEncoded);
    return key;
}

bool linksToPost(const QUrl& link, const QUrl& post) {
    const QString key = comparisonKey(link);
    // Without the emptiness test, two addresses that have no key would compare equal.
    return !key.isEmpty() && key == comparisonKey(post);
}

} // namespace verify
