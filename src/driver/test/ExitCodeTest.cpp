/*
 * Holds the exit-code table of the code and the one in the guide to each other, in both
 * directions. The guide is read as text and cut down to the first cells of its table's rows;
 * disagreements() then sorts each cell into a plain code or one of two classes and walks the
 * code's table the other way. An empty result means they agree. The later tests feed altered cells
 * to the same comparison, to show that it notices a difference, and check the borders of the
 * classes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/ExitCode.h"

namespace {

using exitcode::ExitKind;
using ::testing::IsEmpty;

// A file that cannot be opened gives an empty string, which leads to no cells and so fails the
// size check in the first test.
std::string readGuide() {
    std::ifstream in(QRT_GUIDE_FILE, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first cells of the rows of the guide's exit-code table.
std::vector<std::string> guideCodeCells(const std::string& guide) {
    std::vector<std::string> cells;
    // A missing heading makes find() return npos, for which substr() would throw; the min() turns
    // that into an empty text.
    std::istringstream lines(guide.substr(std::min(guide.find("## Exit codes"), guide.size())));
    std::string line;
    bool inTable = false;
    while (std::getline(lines, line)) {
        // This comes before the row test because the heading row starts with "| " too and would
        // otherwise be taken for a cell.
        if (line.rfind("| Code", 0) == 0 || line.rfind("|---", 0) == 0) {
            inTable = true;
            continue;
        }
        // The first line that is not a row ends the table, so later tables in the guide are not
        // read.
        if (inTable && line.rfind("| ", 0) != 0) break;
        // For "| 1603 | text" the next " |" is at 6, so 6 - 2 = 4 characters are taken from
        // position 2: "1603".
        if (inTable) cells.push_back(line.substr(2, line.find(" |", 2) - 2));
    }
    return cells;
}

// One leading minus is allowed, so "-80" is a number; "", "-" and "16xx" are not.
bool isNumber(const std::string& cell) {
    size_t start = cell.rfind('-', 0) == 0 ? 1 : 0;
    if (start >= cell.size()) return false;
    for (size_t i = start; i < cell.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(cell[i]))) return false;
    return true;
}

// Strips everything but digits from both ends of each word, so "(such as 5, 112)" gives 5 and 112.
// A minus sign is lost as well.
std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> numbers;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        while (!word.empty() && !std::isdigit(static_cast<unsigned char>(word.back()))) word.pop_back();
        while (!word.empty() && !std::isdigit(static_cast<unsigned char>(word.front()))) word.erase(0, 1);
        if (!word.empty() && isNumber(word)) numbers.push_back(std::stoi(word));
    }
    return numbers;
}

// Where the guide's rows and the table disagree, one line each.
std::vector<std::string> disagreements(const std::vector<std::string>& cells) {
    std::vector<std::string> found;
    std::set<int> guideCodes;
    std::set<ExitKind> guideClasses;
    for (const std::string& cell : cells) {
        if (isNumber(cell)) {
            const int code = std::stoi(cell);
            guideCodes.insert(code);
            if (!exitcode::isInClass(ExitKind::kCode, code)) found.push_back("the guide lists " + cell + ", the table does not");
        } else if (cell.find("Windows Installer codes") != std::string::npos) {
            guideClasses.insert(ExitKind::kWindowsInstallerCode);
            if (cell.find("16xx") == std::string::npos) found.push_back("the engine's class is not 16xx: " + cell);
        } else if (cell.find("Windows error codes") != std::string::npos) {
            guideClasses.insert(ExitKind::kSystemError);
            for (int example : numbersIn(cell))
                if (!exitcode::isInClass(ExitKind::kSystemError, example))
                    found.push_back("the guide's example " + std::to_string(example) + " is not a system error of the table");
        } else {
            found.push_back("the guide's row names no code or class: " + cell);
        }
    }
    size_t count = 0;
    const exitcode::ExitCodeRow* rows = exitcode::exitCodeTable(count);
    for (size_t i = 0; i < count; ++i) {
        // The other direction: a listed code must have its own row in the guide, while a class row
        // is matched by its kind alone.
        if (rows[i].kind == ExitKind::kCode && !guideCodes.count(rows[i].code))
            found.push_back("the table's " + std::to_string(rows[i].code) + " is not in the guide");
        if (rows[i].kind != ExitKind::kCode && !guideClasses.count(rows[i].kind))
            found.push_back(std::string("the table's class is not in the guide: ") + rows[i].condition);
    }
    return found;
}

// Works on its own copy and removes the first exact match; without a match the cells come back
// unchanged.
std::vector<std::string> without(std::vector<std::string> cells, const std::string& cell) {
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (*it == cell) {
            cells.erase(it);
            break;
        }
    return cells;
}

TEST(ExitCodeTable, TheGuideListsEveryCodeAndClassOfTheTableAndNoOther) {
    const std::vector<std::string> cells = guideCodeCells(readGuide());
    ASSERT_GE(cells.size(), 10u) << "the guide's exit-code table was not found";
    EXPECT_THAT(disagreements(cells), IsEmpty());
}

TEST(ExitCodeTable, AGuideThatDisagreesWithTheTableIsCaught) {
    const std::vector<std::string> guide = guideCodeCells(readGuide());
    std::vector<std::string> withSeven = guide;
    withSeven.push_back("7");
    // The new row still names the class and keeps the valid example 5, so 1605 is the one
    // disagreement it causes.
    std::vector<std::string> badExample = without(guide, "other Windows error codes (such as 5, 112)");
    badExample.push_back("other Windows error codes (such as 5, 1605)");
    const struct {
        const char* what;
        std::vector<std::string> cells;
        const char* expected;
    } cases[] = {
        {"a code missing from the guide", without(guide, "681"), "the table's 681 is not in the guide"},
        {"a code the table lacks", withSeven, "the guide lists 7, the table does not"},
        {"a class missing from the guide", without(guide, "other Windows Installer codes (16xx)"),
         "the table's class is not in the guide: the package engine refused or failed the install"},
        {"an example outside its class", badExample, "the guide's example 1605 is not a system error of the table"},
    };
    // ElementsAre with one element also fails when a single change brings up more than one
    // message.
    for (const auto& c : cases) EXPECT_THAT(disagreements(c.cells), ::testing::ElementsAre(c.expected)) << c.what;
}

// A code with a row of its own is kept out of the classes: 1603 and 1618 are not in the engine's
// class although 1620 is, and 681 is no system error although 5 is.
TEST(ExitCodeTable, ClassesHoldOnlyCodesTheTableDoesNotListOnTheirOwn) {
    const struct {
        ExitKind kind;
        int code;
        bool inClass;
    } cases[] = {
        {ExitKind::kWindowsInstallerCode, 1620, true},  {ExitKind::kWindowsInstallerCode, 1603, false},
        {ExitKind::kWindowsInstallerCode, 1618, false}, {ExitKind::kWindowsInstallerCode, 3010, false},
        {ExitKind::kSystemError, 5, true},              {ExitKind::kSystemError, 112, true},
        {ExitKind::kSystemError, 3, true},              {ExitKind::kSystemError, 681, false},
        {ExitKind::kSystemError, 1006, false},          {ExitKind::kSystemError, 1605, false},
        {ExitKind::kSystemError, 0, false},             {ExitKind::kSystemError, -1, false},
        {ExitKind::kCode, 3010, true},                  {ExitKind::kCode, -80, true},
        {ExitKind::kCode, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exitcode::isInClass(c.kind, c.code), c.inClass) << static_cast<int>(c.kind) << " " << c.code;
}

}  // namespace
