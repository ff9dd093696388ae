// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fetch/BodyDecoder.h"

#include <zlib.h>

#include <algorithm>

namespace fetch {

struct BodyDecoder::Stream {
    z_stream z{};
    bool open = false;
    ~Stream() {
        if (open)
            inflateEnd(&z);
    }
};

BodyDecoder::BodyDecoder(QByteArrayView encoding) {
    const QByteArray name = encoding.trimmed().toByteArray().toLower();
    if (name.isEmpty() || name == "identity") {
        kind_ = Kind::Identity;
    } else if (name == "gzip" || name == "x-gzip" || name == "deflate") {
        kind_ = Kind::Zlib;
        stream_ = std::make_unique<Stream>();
        // 32 + 15: a gzip or a zlib header, told apart by the stream itself ("deflate" is
        // zlib's format, though some servers send a gzip stream under that name).
        stream_->open = inflateInit2(&stream_->z, 32 + 15) == Z_OK;
        failed_ = !stream_->open;
    } else {
        kind_ = Kind::Unknown;
    }
}

BodyDecoder::~BodyDecoder() = default;

void BodyDecoder::decode(QByteArrayView input, QByteArray& body, qint64 maxBody) {
    if (failed_ || ended_ || kind_ == Kind::Unknown)
        return;
    const auto room = [&] { return std::max<qint64>(0, maxBody - body.size()); };
    if (kind_ == Kind::Identity) {
        body.append(input.first(std::min<qint64>(room(), input.size())));
        return;
    }
    z_stream& z = stream_->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = uInt(input.size());
    char buffer[65536];
    while (room() > 0) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = uInt(std::min<qint64>(qint64(sizeof buffer), room()));
        const uInt offered = z.avail_out;
        const int status = inflate(&z, Z_NO_FLUSH);
        body.append(buffer, qsizetype(offered - z.avail_out));
        if (status == Z_STREAM_END) {
            ended_ = true; // (anything after the stream's end is no part of it)
            break;
        }
        if (status == Z_BUF_ERROR || (status == Z_OK && z.avail_in == 0 && z.avail_out != 0))
            break; // all of the input is taken: the rest is still to come
        if (status != Z_OK) {
            failed_ = true;
            break;
        }
    }
    z.next_in = nullptr;
    z.avail_in = 0;
}

} // namespace fetch
