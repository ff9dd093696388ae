// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The messages of page capture: why a page could not be loaded or read, one line each.
// Each function takes outside text as it came (UTF-8: an address as the engine or the user
// gave it, the engine's reason, a content type) and shows it through shownAddress() or
// shownText(), so no message repeats a password or passes a control character.
//
//   lintwick::capture_messages::httpStatus("http://me:pw@example.org/", 404)
//   // "The server answered http://example.org/ with HTTP status 404."
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lintwick::capture_messages {

// Typed addresses.
std::string noAddress();
// why: the part after a colon ("it names no server"), or empty.
std::string invalidAddress(std::string_view typed, std::string_view why = {});
// schemes: those loaded, in order ("http", "https", "file", "data").
std::string notAPageAddress(std::string_view typed, const std::vector<std::string>& schemes);
std::string notARegularFile(std::string_view address);

// The load half.
std::string loadTimeout(std::chrono::milliseconds bound);
std::string readTimeout(std::chrono::milliseconds bound);
std::string engineStoppedLoading(std::string_view address);
std::string loginAsked(std::string_view address, int status);
std::string proxyLoginAsked(std::string_view proxy, std::string_view address);
std::string untrustedCertificate(std::string_view address, std::string_view reason);
std::string clientCertificateAsked(std::string_view address, std::string_view reason);
std::string notConnected(std::string_view address, std::string_view reason);
std::string httpStatus(std::string_view address, int status);
// reason: the engine's, or empty (then its error code is named).
std::string loadFailed(std::string_view address, std::string_view reason, int errorCode);
std::string cannotRequest(std::string_view address);
std::string wentWhereEngineCannot(std::string_view address);
std::string redirectRefused(std::string_view address, std::string_view target,
                            const std::vector<std::string>& schemes);
std::string notHtml(std::string_view address, std::string_view type);
std::string malformedXhtmlAt(std::string_view address, std::string_view reason);
std::string notReadableAt(std::string_view address);

// The serialize half and the scripts run on the page.
std::string engineStopped();
std::string engineStoppedReading();
std::string programEnding();
std::string pageChanged();
std::string notSerialized();
// reason: why the markup could not be written, or empty.
std::string notSerializedBecause(std::string_view reason);
std::string noBody();
// reason: the parser's, or empty.
std::string notWellFormed(std::string_view reason);
std::string tooLarge(std::uint64_t limitCharacters);
std::string entriesNotRead();
std::string scriptMissing(std::string_view name);

} // namespace lintwick::capture_messages
