// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An object made the first time it is used, by the function given, and owned from then on:
//
//   lintwick::OnDemand<capture::PageCapture> capture([this] {
//       return std::make_unique<capture::PageCapture>(WebBrowser1);
//   });
//   capture->cancel();             // makes it first
//   if (capture.made()) ...        // without making it
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace lintwick {

template <class T> class OnDemand {
public:
    using Make = std::function<std::unique_ptr<T>()>;
    explicit OnDemand(Make make) : make_(std::move(make)) {}

    T& operator*() {
        if (!object_)
            object_ = make_();
        return *object_;
    }
    T* operator->() { return &**this; }

    // The object when it was made, else null.
    T* made() const { return object_.get(); }

private:
    Make make_;
    std::unique_ptr<T> object_;
};

} // namespace lintwick
