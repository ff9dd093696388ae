// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The address a trackback source takes trackbacks at, judged from its page as fetched (its
// address as given, its final address after redirects, its body), the first that applies:
//  1. Advertised: the trackback address the page advertises for itself, as TrackBack
//     autodiscovery does it: an RDF description (<rdf:Description rdf:about="…"
//     dc:identifier="…" trackback:ping="…" />) whose rdf:about or dc:identifier is the
//     source's own address, given or final (SameAddress.h's comparison). It may stand in the
//     markup or inside an HTML comment, as WordPress themes print it (trackback_rdf()); of
//     several, the first for this address counts. The names are read with the prefixes
//     every engine writes (rdf:, dc:, trackback:), not through the namespaces they declare;
//     a script's strings are not read.
//  2. WordPressPlain: a source with a plain permalink (?p=N, given or final) on a page that
//     shows it is WordPress (a rel="https://api.w.org/" or rel="pingback" link, a generator
//     meta naming WordPress): the address WordPress gives itself for that post,
//     wp-trackback.php?p=N in the folder of the blog's xmlrpc.php (its pingback link, on the
//     source's host), else in the folder of the permalink.
//  3. AddressRule: otherwise the address rule's (trackbacks::trackbackAddress: the source,
//     "/" unless it ends with one, "trackback/"), with a one-line reason.
//
// What an advertised address may be: the page chooses where the user's own blog then sends
// a trackback (its title, its address, an excerpt), so only an address on the source's own
// site is taken: http or https, on the host of the source's given or final address (one
// leading "www." aside; any port, either scheme). A relative address is resolved against
// the final address. One with control characters left after the URL parser's own cleaning
// (surrounding white space, tabs and line breaks), javascript: or any other scheme, an
// address on another host (a third-party trackback service too) is not taken, and the
// reason says which. The user information and the fragment are dropped (neither is sent).
// The address taken is written fully percent-encoded (ASCII only), then through the address
// rule's own safety (trackbacks::appendPrintable), and must fit a line pass 2 reads
// (LineList::kReadLimit bytes).
//
//   const verify::TrackbackEndpoint endpoint = verify::pageEndpoint(
//       body, QUrl("http://blog.example/?p=12"), response.url, response.contentType);
//   lines.insert(lines.count(), verify::trackbackAddressOf(target, endpoint));
//   // "http://blog.example/wp-trackback.php?p=12", endpoint.kind == WordPressPlain
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <string>
#include <string_view>

namespace verify {

enum class EndpointKind {
    Advertised,     // the page's own RDF
    WordPressPlain, // WordPress's wp-trackback.php?p=N
    AddressRule,    // the address rule's, as without endpoints
};

struct TrackbackEndpoint {
    EndpointKind kind = EndpointKind::AddressRule;
    // Advertised and WordPressPlain: the trackback address, safe to print and to paste, no
    // space in it, at most LineList::kReadLimit bytes. AddressRule: empty (the rule makes it
    // from the entry's own link target: trackbackAddressOf).
    std::string address;
    // AddressRule: why, one line without control characters (safe to print). Empty otherwise.
    QString reason;
};

// "advertised", "wordpress", "rule": the kind as a word for machine-read output.
const char* endpointKindName(EndpointKind kind);

// The trackback address of the entry whose link target is `target`: the endpoint's address,
// or for AddressRule trackbacks::trackbackAddress(target), byte for byte as without
// endpoints.
std::string trackbackAddressOf(std::string_view target, const TrackbackEndpoint& endpoint);

// The endpoint of a source page: `given` is the source's address as the entry gives it,
// `final` where the body came from after redirects (the same when none).
TrackbackEndpoint pageEndpoint(QByteArrayView body, const QUrl& given, const QUrl& final,
                               QByteArrayView contentType = {});

// The same of a page parsed already (HtmlDocument.h).
class HtmlDocument;
TrackbackEndpoint documentEndpoint(const HtmlDocument& document, const QUrl& given,
                                   const QUrl& final);

// A source whose page was not read (a failed fetch, a page that nests too deeply, a source
// not reached within the whole bound): the address rule's, and why.
TrackbackEndpoint notReadEndpoint(const QString& why);

} // namespace verify
