// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A body as the server sent it, in its Content-Encoding (none, gzip or deflate), turned
// into the bytes it stands for as it comes, never more of them than asked for: a body
// that unpacks to gigabytes (a gzip bomb) is known to be over the bound as soon as that
// bound is passed, after a few kilobytes of it have come. zlib does the unpacking.
//
//   fetch::BodyDecoder decoder("gzip");
//   decoder.decode(received, body, maxBytes + 1);   // appends at most that many in all
//   decoder.failed()   // the stream is not what its encoding says
//   decoder.ended()    // the stream's own end was read
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace fetch {

class BodyDecoder {
public:
    // The encodings a request offers (its Accept-Encoding), which decoder() takes.
    static constexpr const char* kAccepted = "gzip, deflate";

    // `encoding`: the Content-Encoding as sent; empty and "identity" pass the bytes on.
    explicit BodyDecoder(QByteArrayView encoding);
    ~BodyDecoder();
    BodyDecoder(const BodyDecoder&) = delete;
    BodyDecoder& operator=(const BodyDecoder&) = delete;

    // Whether the encoding is one this decoder reads.
    bool known() const { return kind_ != Kind::Unknown; }
    // Whether the body is compressed (its bytes are not the body itself).
    bool unpacks() const { return kind_ == Kind::Zlib; }

    // Appends what `input` stands for to `body`, until body holds `maxBody` bytes; what is
    // left over once that is reached is dropped (the caller has all it may take).
    void decode(QByteArrayView input, QByteArray& body, qint64 maxBody);

    bool failed() const { return failed_; }
    bool ended() const { return ended_; }

private:
    enum class Kind { Identity, Zlib, Unknown };
    struct Stream;

    Kind kind_;
    std::unique_ptr<Stream> stream_;
    bool failed_ = false;
    bool ended_ = false;
};

} // namespace fetch
