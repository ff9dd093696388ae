// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The option table and what the user reads of it: both manual pages' OPTIONS and the
// manual's table of lintwick-gather's options name every option of the table with its value,
// default and bound, and no option the table lacks; the steps of the default reading are the
// same words in --help, both manual pages and the manual; --help's rows fit a terminal.
#include "texts/OptionTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace options = lintwick::options;

std::string readSource(const std::string& path) {
    std::ifstream in(std::string(LINTWICK_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::string collapsedSpaces(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (space && (out.empty() || out.back() == ' '))
            continue;
        out += space ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// One line of a manual page as a reader sees it: a font macro's words (alternating ones
// joined), the escapes as the characters they stand for; other requests are white space,
// but for a numbered paragraph's number.
std::string shownManLine(const std::string& line) {
    std::string text = line;
    if (line.starts_with(".")) {
        const std::size_t space = line.find(' ');
        const std::string macro = line.substr(1, space == std::string::npos ? space : space - 1);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        std::vector<std::string> words;
        std::string word;
        bool inQuotes = false;
        bool inWord = false;
        for (const char c : rest) {
            if (c == '"') {
                inQuotes = !inQuotes;
                inWord = true;
            } else if (c == ' ' && !inQuotes) {
                if (inWord)
                    words.push_back(word);
                word.clear();
                inWord = false;
            } else {
                word += c;
                inWord = true;
            }
        }
        if (inWord)
            words.push_back(word);
        text.clear();
        if (macro == "B" || macro == "I") {
            for (const std::string& w : words)
                text += (text.empty() ? "" : " ") + w;
        } else if (macro.size() == 2 && std::string("BIR").find(macro[0]) != std::string::npos &&
                   std::string("BIR").find(macro[1]) != std::string::npos) {
            for (const std::string& w : words)
                text += w;
        } else if (macro == "IP" && !words.empty()) {
            text = words.front();
        }
    }
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP", "\\&"})
        replaceAll(text, font, "");
    replaceAll(text, "\\-", "-");
    replaceAll(text, "\\(lq", "\"");
    replaceAll(text, "\\(rq", "\"");
    replaceAll(text, "\\(oq", "'");
    replaceAll(text, "\\(cq", "'");
    replaceAll(text, "\\e", "\\");
    return text;
}

// A markdown line as a reader sees it: without emphasis and code marks.
std::string shownMarkdownLine(const std::string& markdown) {
    std::string line = markdown;
    replaceAll(line, "**", "");
    replaceAll(line, "`", "");
    replaceAll(line, "\\|", "|");
    return line;
}

// The options a text names: --word or -x, standing alone.
std::vector<std::string> optionsNamed(const std::string& text) {
    static const std::regex option(R"((?:^|[\s,|("'\[])(--?[a-z][a-z-]*))");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// What a document says of each option: the text of each entry of its list that names it,
// and every option the list names anywhere.
struct OptionDocs {
    std::map<std::string, std::string> entries; // option name: its label and text
    std::set<std::string> named;
};

// The OPTIONS section of a manual page: each tagged paragraph (.TP) whose tag names options
// holds what follows until the next such paragraph.
OptionDocs manPageOptions(const std::string& page) {
    OptionDocs docs;
    bool inOptions = false;
    bool tagNext = false;
    std::vector<std::string> current;
    for (const std::string& line : linesOf(page)) {
        if (line.starts_with(".SH")) {
            inOptions = line == ".SH OPTIONS";
            continue;
        }
        if (!inOptions)
            continue;
        if (line.starts_with(".TP")) {
            tagNext = true;
            continue;
        }
        const std::string shown = shownManLine(line);
        for (const std::string& name : optionsNamed(shown))
            docs.named.insert(name);
        if (tagNext && !optionsNamed(shown).empty())
            current = optionsNamed(shown);
        tagNext = false;
        for (const std::string& name : current)
            docs.entries[name] += " " + shown;
    }
    for (auto& [name, text] : docs.entries)
        text = collapsedSpaces(text);
    return docs;
}

// The table of lintwick-gather's options in the manual: each row whose first cell names
// options.
OptionDocs manualOptions(const std::string& manual) {
    OptionDocs docs;
    bool inTable = false;
    for (const std::string& line : linesOf(manual)) {
        if (line == "| option | what it does |") {
            inTable = true;
            continue;
        }
        if (inTable && !line.starts_with("|"))
            break;
        if (!inTable || line.starts_with("| ---"))
            continue;
        const std::string shown = shownMarkdownLine(line);
        const std::size_t cellEnd = shown.find(" | ");
        for (const std::string& name : optionsNamed(shown))
            docs.named.insert(name);
        for (const std::string& name : optionsNamed(shown.substr(0, cellEnd)))
            docs.entries[name] += " " + collapsedSpaces(shown);
    }
    return docs;
}

struct Document {
    const char* name;
    options::Programs program;
    bool shortNames; // the document names the short forms too
    OptionDocs (*read)(const std::string&);
    const char* path;
};

void PrintTo(const Document& d, std::ostream* os) {
    *os << d.name;
}

class OptionDocuments : public ::testing::TestWithParam<Document> {};

// Every option of the program is there with its value, its default and its bound.
TEST_P(OptionDocuments, NameEveryOptionWithItsDefault) {
    const Document& d = GetParam();
    const OptionDocs docs = d.read(readSource(d.path));
    for (const options::Option* option : options::kOptions) {
        if (!option->isFor(d.program))
            continue;
        const std::string name(option->name);
        ASSERT_TRUE(docs.entries.contains(name)) << name << " is not in " << d.path;
        const std::string& text = docs.entries.at(name);
        if (d.shortNames && !option->shortName.empty()) {
            EXPECT_TRUE(docs.entries.contains(std::string(option->shortName))) << name;
        }
        if (option->takesValue() && option->choices.empty()) {
            EXPECT_NE(text.find(name + " " + std::string(option->valueName)), std::string::npos)
                << name << ": " << text;
        }
        for (const options::Choice& choice : option->choices)
            EXPECT_TRUE(
                std::regex_search(text, std::regex("\\b" + std::string(choice.name) + "\\b")))
                << name << " " << choice.name;
        if (option->isWholeNumber()) {
            EXPECT_NE(text.find("default " + std::to_string(option->defaultValue)),
                      std::string::npos)
                << name << ": " << text;
        }
        if (!option->defaultChoice.empty()) {
            EXPECT_TRUE(
                std::regex_search(text, std::regex("\\b" + std::string(option->defaultChoice) +
                                                       "\\b[^.]{0,20}\\bdefault\\b",
                                                   std::regex::icase)))
                << name << ": " << text;
        }
        if (option->help.find("{most}") != std::string_view::npos) {
            EXPECT_TRUE(
                std::regex_search(text, std::regex("\\b" + std::to_string(option->most) + "\\b")))
                << name << ": " << text;
        }
    }
}

// It names no option that the program does not take.
TEST_P(OptionDocuments, NameNoOtherOption) {
    const Document& d = GetParam();
    const OptionDocs docs = d.read(readSource(d.path));
    EXPECT_FALSE(docs.named.empty());
    for (const std::string& name : docs.named)
        EXPECT_NE(options::findOption(name, d.program), nullptr) << d.path << " names " << name;
}

INSTANTIATE_TEST_SUITE_P(Options, OptionDocuments,
                         ::testing::Values(Document{"GatherManPage", options::kGather, true,
                                                    manPageOptions, "cli/lintwick-gather.1"},
                                           Document{"WindowManPage", options::kWindow, true,
                                                    manPageOptions, "app/lintwick.1"},
                                           Document{"GatherInTheManual", options::kGather, false,
                                                    manualOptions, "docs/manual.md"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Steps {
    const char* name;
    std::string (*shown)(const std::string&);
    const char* path;
};

void PrintTo(const Steps& s, std::ostream* os) {
    *os << s.name;
}

class AutoReadingSteps : public ::testing::TestWithParam<Steps> {};

// Each step's headline, in the order of the steps.
TEST_P(AutoReadingSteps, AreTheWordsOfTheTable) {
    const Steps& s = GetParam();
    std::string text;
    for (const std::string& line : linesOf(readSource(s.path)))
        text += " " + s.shown(line);
    text = lowered(collapsedSpaces(text));
    std::size_t from = 0;
    for (const options::ReadingStep& step : options::kAutoReadingSteps) {
        const std::string headline = lowered(std::string(step.headline));
        const std::size_t at = text.find(headline, from);
        ASSERT_NE(at, std::string::npos)
            << s.path << " does not say, after the step before: " << headline;
        from = at + headline.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Options, AutoReadingSteps,
                         ::testing::Values(Steps{"GatherManPage", shownManLine,
                                                 "cli/lintwick-gather.1"},
                                           Steps{"WindowManPage", shownManLine, "app/lintwick.1"},
                                           Steps{"Manual", shownMarkdownLine, "docs/manual.md"}),
                         [](const auto& info) { return std::string(info.param.name); });

class OptionsHelp : public ::testing::TestWithParam<options::Programs> {};

// Each option of the program has its row, with its value and default; the steps are
// numbered; no line is wider than a terminal.
TEST_P(OptionsHelp, HasEveryOptionWithinTheWidth) {
    const options::Programs program = GetParam();
    const std::string help = options::optionsHelp(program);
    for (const std::string& line : linesOf(help))
        EXPECT_LE(line.size(), 79u) << line;
    for (const options::Option* option : options::kOptions) {
        const std::string name(option->name);
        const bool row = help.find("  " + name) != std::string::npos ||
                         help.find(", " + name) != std::string::npos;
        EXPECT_EQ(row, option->isFor(program)) << name;
        if (!row)
            continue;
        if (option->takesValue() && option->choices.empty()) {
            EXPECT_NE(help.find(name + " " + std::string(option->valueName)), std::string::npos);
        }
        for (const options::Choice& choice : option->choices)
            EXPECT_NE(help.find("  " + name + " " + std::string(choice.name) + " "),
                      std::string::npos);
        if (option->isWholeNumber()) {
            EXPECT_NE(
                collapsedSpaces(help).find("(default " + std::to_string(option->defaultValue)),
                std::string::npos)
                << name;
        }
    }
    const std::string flat = collapsedSpaces(help);
    for (std::size_t i = 0; i < options::kAutoReadingSteps.size(); ++i)
        EXPECT_NE(flat.find(std::to_string(i + 1) + ". " +
                            std::string(options::kAutoReadingSteps[i].headline)),
                  std::string::npos);
    for (const char* placeholder : {"{default}", "{most}", "{steps}"})
        EXPECT_EQ(help.find(placeholder), std::string::npos) << placeholder;
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsHelp,
                         ::testing::Values(options::kGather, options::kWindow),
                         [](const auto& info) {
                             return std::string(info.param == options::kGather ? "Gather"
                                                                               : "Window");
                         });

// The names of both programs' options are told apart, and each is an option's name or
// short name of one program at most once.
TEST(OptionTable, NamesEachOptionOnce) {
    std::set<std::string> names;
    for (const options::Option* option : options::kOptions) {
        EXPECT_TRUE(option->name.starts_with("--")) << option->name;
        EXPECT_TRUE(names.insert(std::string(option->name)).second) << option->name;
        if (!option->shortName.empty()) {
            EXPECT_TRUE(names.insert(std::string(option->shortName)).second) << option->shortName;
        }
        if (option->isWholeNumber()) {
            EXPECT_LE(option->least, option->defaultValue) << option->name;
            EXPECT_LE(option->defaultValue, option->most) << option->name;
        }
    }
    EXPECT_EQ(options::findOption("-v", options::kGather), &options::kVerbose);
    EXPECT_EQ(options::findOption("-v", options::kWindow), nullptr);
    EXPECT_EQ(options::findOption("--verbose=x", options::kGather), nullptr);
}

} // namespace
