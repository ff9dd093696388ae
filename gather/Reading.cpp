// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/Reading.h"

namespace gather {

std::optional<EntryReading> entryReadingNamed(std::string_view name) {
    // A new reading must join this list as well as the switch in nameOf(), or its name yields
    // std::nullopt.
    for (EntryReading reading :
         {EntryReading::Auto, EntryReading::Classic, EntryReading::WordPress})
        if (name == nameOf(reading))
            return reading;
    return std::nullopt;
}

std::string_view nameOf(EntryReading reading) {
    switch (reading) {
    case EntryReading::Auto:
        return "auto";
    case EntryReading::Classic:
        return "classic";
    case EntryReading::WordPress:
        return "wordpress";
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return "auto";
}

} // namespace gather
