// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/OptionTable.h"

#include "texts/ShownText.h"

#include <vector>

namespace lintwick::options {
namespace {

// --help's two columns: the option from column 2, its help from column 24, lines of at most
// 79 characters.
constexpr std::size_t kHelpColumn = 24;
constexpr std::size_t kLineWidth = 79;

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The steps of the default reading, one a line, numbered.
std::string stepsText() {
    std::string steps = "\n";
    int number = 1;
    for (const ReadingStep& step : kAutoReadingSteps) {
        steps += std::to_string(number++) + ". " + std::string(step.headline);
        if (!step.rest.empty() && step.rest.front() != ':')
            steps += ' ';
        steps += std::string(step.rest) + "\n";
    }
    return steps;
}

// One paragraph of help with its bounds filled in.
std::string filledHelp(const Option& option, std::string_view help) {
    std::string text(help);
    replaceAll(text, "{default}", std::to_string(option.defaultValue));
    replaceAll(text, "{most}", std::to_string(option.most));
    replaceAll(text, "{steps}", stepsText());
    return text;
}

// `text` wrapped at spaces into lines of the help column, each of its own lines on a new
// one; a numbered line ("1. ") goes on under its text.
std::vector<std::string> wrapped(std::string_view text) {
    const std::size_t width = kLineWidth - kHelpColumn;
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const bool numbered =
            line.size() > 2 && line[0] >= '1' && line[0] <= '9' && line[1] == '.' && line[2] == ' ';
        std::string indent;
        while (line.size() + indent.size() > width) {
            std::size_t cut = line.rfind(' ', width - indent.size());
            if (cut == std::string_view::npos || cut == 0)
                cut = line.find(' ');
            if (cut == std::string_view::npos)
                break;
            lines.push_back(indent + std::string(line.substr(0, cut)));
            line = line.substr(cut + 1);
            if (numbered)
                indent = "   ";
        }
        lines.push_back(indent + std::string(line));
    }
    return lines;
}

// One row of --help: the label from column 2, its help beside it, or under it when the
// label reaches the help's column.
void addRow(std::string& help, std::string_view label, const std::string& text) {
    std::string first = "  " + std::string(label);
    const std::vector<std::string> lines = wrapped(text);
    if (first.size() + 2 > kHelpColumn) {
        help += first + "\n";
        first.clear();
    }
    for (const std::string& line : lines) {
        first.resize(kHelpColumn, ' ');
        help += first + line + "\n";
        first.clear();
    }
}

} // namespace

const Option* findOption(std::string_view name, Programs program) {
    for (const Option* option : kOptions)
        if (option->isFor(program) &&
            (name == option->name || (!option->shortName.empty() && name == option->shortName)))
            return option;
    return nullptr;
}

std::string optionsHelp(Programs program) {
    std::string help;
    for (const Option* option : kOptions) {
        if (!option->isFor(program))
            continue;
        if (!option->choices.empty()) {
            for (const Choice& choice : option->choices)
                addRow(help, std::string(option->name) + " " + std::string(choice.name),
                       filledHelp(*option, choice.help));
            continue;
        }
        std::string label(option->name);
        if (!option->shortName.empty())
            label = std::string(option->shortName) + ", " + label;
        if (option->takesValue())
            label += " " + std::string(option->valueName);
        addRow(help, label, filledHelp(*option, option->help));
    }
    return help;
}

std::string quotedArgument(std::string_view argument) {
    return "'" + shownText(argument) + "'";
}

std::string usageErrorLine(std::string_view program, std::string_view problem) {
    const std::string name(program);
    return name + ": " + std::string(problem) + " (try '" + name + " --help')\n";
}

std::string notAReadingProblem(std::string_view value, std::string_view names) {
    return "--entries is " + std::string(names) + ", not " + quotedArgument(value);
}

} // namespace lintwick::options
