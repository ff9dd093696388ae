// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/Reading.h"

namespace gather {

std::optional<EntryReading> entryReadingNamed(std::string_view name) {
    for (EntryReading reading : {EntryReading::Auto, EntryReading::Classic, EntryReading::WordPress})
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
    return "auto";
}

std::string_view stepDescription(ReadingStep step) {
    switch (step) {
    case ReadingStep::Marks:
        return "step 1, WordPress's comment-type marks";
    case ReadingStep::Pings:
        return "step 2, pings marked without their kind";
    case ReadingStep::Words:
        return "step 3, comment items that announce a trackback";
    case ReadingStep::Classic:
        return "step 4, the classic rule";
    }
    return "";
}

} // namespace gather
