// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Addresses as a fetch sees them: which ones may be fetched at all, and when two of them
// are the same request (a redirect chain that comes back to one is a loop; two sources at
// one address are fetched once).
//
//   fetch::isWebAddress(QUrl("ftp://b.example/s.xml"))            // false
//   fetch::requestKey(QUrl("http://A.example:80/x#top")) == fetch::requestKey(
//       QUrl("http://a.example/x"));                              // true
#pragma once

#include <QString>
#include <QUrl>

namespace fetch {

// A web address: valid, http or https, with a host.
bool isWebAddress(const QUrl& url);

// Whether two addresses are on the same scheme, host and port (a default port given or
// not; scheme and host in any case): what sitemaps.org calls the same host.
//
//   fetch::sameOrigin(QUrl("http://B.example/x"), QUrl("http://b.example:80/s.xml"))  // true
//   fetch::sameOrigin(QUrl("https://b.example/x"), QUrl("http://b.example/s.xml"))    // false
bool sameOrigin(const QUrl& a, const QUrl& b);

// 80 for http, 443 for https, -1 for any other scheme.
int defaultPort(const QString& scheme);

// The form in which two addresses count as the same request: the address without its
// fragment and user information, the default port dropped, scheme and host in lower case
// (and "www." kept: it can be another server), an empty path as "/". Empty for an invalid
// or relative address.
QString requestKey(const QUrl& address);

} // namespace fetch
