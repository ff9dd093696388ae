// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PostOutput.h"

#include "cli/JsonText.h"
#include "cli/RunReport.h"
#include "texts/ProgramMessages.h"
#include "texts/ShownText.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace cli {
namespace {

// False with errno set when not all of bytes could be written.
bool writeAll(int fd, std::string_view bytes) {
    // write() may take fewer bytes than asked: of 30 bytes with 10 taken, the next round offers
    // the remaining 20. Empty input succeeds without a call.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of nothing sets no errno, and the callers' messages are made from it.
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The lines of written text (each ended by LF), without their line ends.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    // Empty lines are kept: "a\n\nb\n" gives "a", "" and "b". The LF at the end adds no further
    // line.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// The trackback addresses of the lines, in their order: the words between the spaces.
std::vector<std::string> addressesOf(const std::vector<std::string>& lines) {
    std::vector<std::string> addresses;
    for (std::string_view line : lines) {
        while (!line.empty()) {
            const std::size_t end = line.find(' ');
            // A space at the start, or a second one in a row, makes an empty word, which is left
            // out.
            if (end != 0)
                addresses.emplace_back(line.substr(0, end));
            line.remove_prefix(end == std::string_view::npos ? line.size() : end + 1);
        }
    }
    return addresses;
}

} // namespace

std::string sectionHeader(std::string_view address) {
    return "==> " + lintwick::shownAddress(address) + " <==\n";
}

namespace {

// Each entry's trackback address and which of the three it is, in page order.
std::string jsonEndpoints(const std::vector<CapturedPage::Endpoint>& endpoints) {
    std::string array = "[";
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        const CapturedPage::Endpoint& endpoint = endpoints[i];
        array += std::string(i > 0 ? "," : "") + "{\"source\":" + jsonString(endpoint.source) +
                 ",\"address\":" + jsonString(endpoint.address) +
                 ",\"kind\":" + jsonString(endpoint.kind);
        if (endpoint.byRule())
            array += ",\"reason\":" + jsonString(endpoint.reason);
        array += "}";
    }
    return array + "]";
}

} // namespace

std::string jsonLine(std::string_view address, const CapturedPage& page, bool verify,
                     bool endpoints) {
    std::string line = "{\"url\":" + jsonString(lintwick::withoutUserInformation(address));
    const std::string failure = failureMessage(page, address);
    if (page.kind != CapturedPage::Kind::Lines && page.kind != CapturedPage::Kind::Markup) {
        line += ",\"error\":" + jsonString(errorText(failure));
    } else {
        const std::vector<std::string> lines = linesOf(page.text);
        line += ",\"addresses\":" + jsonArray(addressesOf(lines));
        if (endpoints)
            line += ",\"endpoints\":" + jsonEndpoints(page.endpoints);
        line += ",\"lines\":" + jsonArray(lines);
        if (verify) {
            line += ",\"dropped\":[";
            for (std::size_t i = 0; i < page.dropped.size(); ++i)
                line += std::string(i > 0 ? "," : "") +
                        "{\"address\":" + jsonString(page.dropped[i].source) +
                        ",\"reason\":" + jsonString(page.dropped[i].reason) + "}";
            line += "]";
        }
    }
    return line + "}\n";
}

PostOutput::PostOutput(const Command& command, int out, int err)
    : command_(command), addresses_(command.addresses), out_(out), err_(err),
      batch_(addresses_.size() > 1) {}

void PostOutput::posts(std::vector<std::string> addresses, bool allKnown) {
    addresses_ = std::move(addresses);
    allKnown_ = allKnown;
    // Of a list that is still being read, one post may be followed by others: it has its
    // section from the first.
    batch_ = !allKnown || addresses_.size() > 1;
}

void PostOutput::morePosts(std::vector<std::string> addresses, bool allKnown) {
    for (std::string& address : addresses)
        addresses_.push_back(std::move(address));
    allKnown_ = allKnown;
    // The list ended after its last post was written: the output is complete.
    if (allKnown_ && taken_ == addresses_.size())
        closeOutput();
}

void PostOutput::notes(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += errorLine(line);
    writeAll(err_, text);
}

// For a failure that belongs to no single post. The output is closed, so a take() after it writes
// no output and returns false.
void PostOutput::fail(const std::string& message) {
    failed_ = true;
    writeAll(err_, errorLine(message));
    closeOutput();
}

PostOutput::~PostOutput() {
    closeOutput();
}

bool PostOutput::take(std::size_t index, const CapturedPage& page) {
    ++taken_;
    const std::string& address = addresses_[index];
    const RunReport report = fromCapturedPage(page, address, command_.verbose, batch_);
    if (report.exitCode != kExitSuccess)
        failed_ = true;

    std::string output;
    if (command_.json) {
        output = jsonLine(address, page, command_.verify, command_.endpoints);
    } else if (!batch_) {
        output = report.output;
    } else if (report.exitCode == kExitSuccess) {
        output = (sectionWritten_ ? "\n" : "") + sectionHeader(address) + report.output;
        sectionWritten_ = true;
    }

    std::string errors = report.notes + report.errorLine;
    const bool written = out_ >= 0 && writeAll(out_, output);
    if (!written) {
        failed_ = true;
        errors += errorLine(lintwick::program_messages::cannotWriteOutput(
            std::strerror(out_ >= 0 ? errno : EBADF)));
    }
    writeAll(err_, errors); // nowhere left to say that this failed
    // The last post, or the end of the run: the output is complete.
    if (!written || (allKnown_ && index + 1 == addresses_.size()))
        closeOutput();
    return written;
}

// Posts that never arrived count as failures: 2 taken of 3 addresses gives kExitFailed, even if
// both went well.
int PostOutput::exitCode() const {
    // (A run that succeeds gathers one post at least: a list of none is a failure.)
    return failed_ || taken_ == 0 || taken_ < addresses_.size() ? kExitFailed : kExitSuccess;
}

void PostOutput::closeOutput() {
    // Setting -1 lets take(), fail() and the destructor each call this: a second close() of the
    // same number could hit a descriptor opened since.
    if (out_ >= 0)
        ::close(out_);
    out_ = -1;
}

} // namespace cli
