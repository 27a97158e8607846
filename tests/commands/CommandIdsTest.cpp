// The names of the command ids against the command table, and the program's
// sources against command numbers written as literals.
#include "commands/CommandIds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/CommandTable.h"

namespace {

std::set<int> TableIds() {
  std::set<int> ids;
  for (const CommandEntry& entry : CommandEntries())
    if (entry.kind != MenuEntryKind::Separator) ids.insert(entry.id);
  return ids;
}

TEST(CommandIds, EveryTableEntryHasOneNameAndEveryNameAnEntry) {
  std::map<int, std::string> nameOfId;
  std::set<std::string> names;
  for (const CommandIdName& named : kCommandIdNames) {
    EXPECT_TRUE(names.insert(named.name).second) << named.name << " is named twice";
    const auto [it, fresh] = nameOfId.emplace(named.id, named.name);
    EXPECT_TRUE(fresh) << named.name << " and " << it->second << " share " << named.id;
    EXPECT_NE(FindCommand(named.id), nullptr)
        << named.name << " = " << named.id << " is no entry of the command table";
  }
  for (int id : TableIds())
    EXPECT_TRUE(nameOfId.count(id)) << "the table's entry " << id << " has no name";
}

TEST(CommandIds, NamesFollowTheirKindOfEntry) {
  for (const CommandIdName& named : kCommandIdNames) {
    const CommandEntry* entry = FindCommand(named.id);
    ASSERT_NE(entry, nullptr) << named.name;
    const bool menu = entry->kind == MenuEntryKind::Top || entry->kind == MenuEntryKind::Submenu;
    const std::string prefix = menu ? "kMenu" : "kCmd";
    EXPECT_EQ(std::string(named.name).rfind(prefix, 0), 0u)
        << named.name << " should start with " << prefix;
  }
}

// The numbers that stand in the program's sources for something other than a
// command, recognised by the text around them.
const char* const kNotCommandNumbers[] = {
    "wxSize(1000,",
    "tm_year + 1900",
    "displayWidth <= 1200",
    "kPoolNameMax = 1900",
    "longer than 1900 characters",
    "limits -1000 and 1000",
    "SelectFilesOffset = 1000",
    "char text[2000]",
    "case -12000",
    "/ 3600",
    "% 3600",
    "MultiplePointNext = 666",
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The numbers of 3 to 5 digits that stand alone in a line (not part of a
// name, a decimal or hexadecimal number, a negative number or a quoted text
// that starts or ends at them).
std::vector<int> LooseNumbers(const std::string& line) {
  std::vector<int> numbers;
  for (size_t i = 0; i < line.size();) {
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
    const char before = i > 0 ? line[i - 1] : ' ';
    const char after = end < line.size() ? line[end] : ' ';
    const char afterNext = end + 1 < line.size() ? line[end + 1] : ' ';
    const bool standsAlone = !IsWordChar(before) && before != '.' && before != '-' &&
                             before != '#' && before != '\'' && before != '"' &&
                             !IsWordChar(after) && after != '\'' && after != '"' &&
                             !(after == '.' && std::isdigit(static_cast<unsigned char>(afterNext)));
    if (standsAlone && end - i >= 3 && end - i <= 5)
      numbers.push_back(std::stoi(line.substr(i, end - i)));
    i = end;
  }
  return numbers;
}

TEST(CommandIds, LooseNumbersFindsOnlyStandAloneNumbers) {
  EXPECT_EQ(LooseNumbers("case 1400: Check(2551, x); // 3600"),
            (std::vector<int>{1400, 2551, 3600}));
  EXPECT_TRUE(LooseNumbers("kTool1400 0x1400 1.1400 -1400 2.5e1400 #1400 '1400' \"1400\"").empty());
  EXPECT_TRUE(LooseNumbers("12 123456 1400.5").empty());
}

// Outside the table and its names, the program names a command by its
// constant: a command number written as a literal (in code or a comment)
// would go stale when the table changes. The numerical core is left out: it
// cannot see the command names and keeps its method codes (which the table
// takes as the ids of the phase-shifting items) under names of its own.
TEST(CommandIds, NoSourceOutsideTheTableWritesACommandNumber) {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(PHAX_TEST_SOURCE_DIR).parent_path() / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  const std::set<int> ids = TableIds();
  const std::set<std::string> skipped = {"data", "phase", "recon"};
  const std::set<std::string> vocabulary = {"CommandTable.cpp", "CommandIds.h"};
  std::vector<std::string> offences;
  size_t filesRead = 0;
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(src)) {
    if (!item.is_regular_file()) continue;
    const fs::path relative = fs::relative(item.path(), src);
    if (skipped.count(relative.begin()->string())) continue;
    const std::string ext = item.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    if (relative.parent_path() == "commands" && vocabulary.count(item.path().filename().string()))
      continue;
    ++filesRead;
    std::ifstream in(item.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      bool allowed = false;
      for (const char* fragment : kNotCommandNumbers)
        if (line.find(fragment) != std::string::npos) allowed = true;
      if (allowed) continue;
      for (int value : LooseNumbers(line))
        if (ids.count(value))
          offences.push_back(relative.string() + ":" + std::to_string(number) + ": " +
                             std::to_string(value));
    }
  }
  EXPECT_GT(filesRead, 100u);
  std::string list;
  for (const std::string& offence : offences) list += "\n  " + offence;
  EXPECT_TRUE(offences.empty()) << "command numbers written as literals (use CommandIds.h):"
                                << list;
}

}  // namespace
