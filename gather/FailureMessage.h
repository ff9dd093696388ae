// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed gather tells its user: the text the window's error box shows for the
// failure, the same whichever front end ran the gather.
//
//   try { ... } catch (...) { message = gather::failureMessage(); }
//   // "Could not load http://127.0.0.1:1/: Connection refused."
#pragma once

#include <QString>

namespace gather {

// For the exception being handled (call only inside a catch handler): its message with a
// full stop added as the error box adds one (lintwick::errorBoxText()), or the unknown
// failure's text for an exception that is not a std::exception.
QString failureMessage() noexcept;

} // namespace gather
