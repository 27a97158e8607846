#include "data/OwnedTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/SelfMove.h"

namespace {

NewString Text(const char* t) { return NewString::Copy(t); }

TEST(NewString, MovesOwnershipOnConstructionAndAssignment) {
  NewString a = Text("abc");
  const char* held = a.Get();
  NewString b(std::move(a));
  EXPECT_TRUE(a.IsNull());
  EXPECT_EQ(b.Get(), held);  // the text itself moved, no copy
  NewString c;
  c = std::move(b);
  EXPECT_TRUE(b.IsNull());
  EXPECT_STREQ(c.Get(), "abc");
  MoveOntoItself(c);  // keeps the text
  EXPECT_STREQ(c.Get(), "abc");
}

TEST(NewString, AssignRawPointerTakesOwnershipWithoutCopy) {
  char* raw = new char[4];
  std::strcpy(raw, "xyz");
  NewString s;
  s = raw;
  EXPECT_EQ(s.Get(), raw);
  s = static_cast<char*>(nullptr);
  EXPECT_TRUE(s.IsNull());
}

TEST(NewString, FillConstructorUsesAbsoluteLength) {
  NewString blanks(3, ' ');
  ASSERT_FALSE(blanks.IsNull());
  EXPECT_EQ(std::memcmp(blanks.Get(), "   \0", 4), 0);
  NewString negative(-2, 'x');
  EXPECT_STREQ(negative.Get(), "xx");
  NewString empty(0, 'x');
  EXPECT_STREQ(empty.Get(), "");
}

TEST(NewString, EqualityDistinguishesMissingFromEmptyText) {
  NewString none1, none2;
  EXPECT_TRUE(none1 == none2);
  EXPECT_FALSE(none1 == Text(""));
  EXPECT_FALSE(Text("") == none1);
  EXPECT_TRUE(Text("a") == Text("a"));
  EXPECT_FALSE(Text("a") == Text("ab"));
}

TEST(NewString, OrderIsUnsignedBytewiseAndMissingTextSortsLast) {
  EXPECT_TRUE(Text("B") < Text("a"));        // capital letters first
  EXPECT_TRUE(Text("a") < Text("\xe4"));     // bytes above 127 are large
  EXPECT_TRUE(Text("") < Text("a"));
  EXPECT_TRUE(Text("") < NewString());       // any text before a missing one
  EXPECT_FALSE(NewString() < Text("a"));
  EXPECT_FALSE(NewString() < NewString());
  EXPECT_FALSE(Text("a") < Text("a"));
}

TEST(NewString, PtrAndCopies) {
  NewString s = Text("hello");
  EXPECT_STREQ(s.Ptr(2), "llo");
  EXPECT_EQ(NewString().Ptr(1), nullptr);
  EXPECT_STREQ(NewString::Copy(nullptr).Get(), "");
  EXPECT_TRUE(NewString::CopyOrNull(nullptr).IsNull());
}

TEST(FilePtr, ClosesAndMoves) {
  FilePtr missing("/nonexistent/folder/file", "rb");
  EXPECT_EQ(missing.Get(), nullptr);
  FilePtr a(std::tmpfile());
  ASSERT_NE(a.Get(), nullptr);
  FILE* held = a.Get();
  FilePtr b(std::move(a));
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(b.Get(), held);
  EXPECT_TRUE(b.Close());
  EXPECT_EQ(b.Get(), nullptr);
}

TEST(txVector, DefaultConstructsAndMoves) {
  txVector<unsigned char> v(5);
  ASSERT_EQ(v.count, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(v.data[i], 0);
  txVector<unsigned char> w(std::move(v));
  EXPECT_EQ(v.count, 0);
  EXPECT_EQ(v.data, nullptr);
  EXPECT_EQ(w.count, 5);
}

poolFile Entry(const char* name) {
  poolFile p;
  p.size1 = 1;
  if (name) p.name = Text(name);
  return p;
}

std::string Names(tEntry<poolFile>& list) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i) {
    out += list.At(i).name.IsNull() ? "-" : list.At(i).name.Get();
    out += ' ';
  }
  return out;
}

TEST(tEntry, AtGrowsWithAbsoluteIndexAndDefaultElements) {
  tEntry<poolFile> list;
  poolFile& e = list.At(-3);
  EXPECT_EQ(list.Count(), 4);
  e.name = Text("x");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(list.At(i).name.IsNull());
    EXPECT_EQ(list.At(i).size1, 0);
    EXPECT_EQ(list.At(i).type, 0u);
  }
  EXPECT_STREQ(list.At(3).name.Get(), "x");
  EXPECT_EQ(list.GetUsedCount(), 4);
}

TEST(tEntry, UsedCountIsLastUsedPlusOne) {
  tEntry<poolFile> list;
  EXPECT_EQ(list.GetUsedCount(), 0);
  list.At(5);
  EXPECT_EQ(list.GetUsedCount(), 0);
  list.At(2) = Entry("b");
  EXPECT_EQ(list.GetUsedCount(), 3);
  list.At(0).size1 = 7;  // sizes alone do not make an entry used
  list.At(4).size1 = 7;
  EXPECT_EQ(list.GetUsedCount(), 3);
}

TEST(tEntry, EraseMovesDownAndResetsLast) {
  tEntry<poolFile> list;
  list.At(0) = Entry("a");
  list.At(1) = Entry("b");
  list.At(2) = Entry("c");
  list.Erase(7);  // beyond the end: nothing
  EXPECT_EQ(Names(list), "a b c ");
  list.Erase(-1);
  EXPECT_EQ(Names(list), "a c - ");
  EXPECT_EQ(list.Count(), 3);
  list.Erase(2);  // the last element is only reset
  EXPECT_EQ(Names(list), "a c - ");
  list.Erase();
  EXPECT_EQ(Names(list), "- - - ");
  EXPECT_EQ(list.Count(), 3);
}

TEST(tEntry, InsertGrowsOnlyWhenLastElementIsUsed) {
  tEntry<poolFile> list;
  list.At(0) = Entry("a");
  list.At(1) = Entry("b");
  list.At(2);  // unused last element
  list.Insert(0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(Names(list), "- a b ");
  list.Insert(1);  // last element is used now: grows
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(Names(list), "- - a b ");
  list.Insert(6);  // beyond the end: grows to index + 1
  EXPECT_EQ(list.Count(), 7);
  EXPECT_EQ(Names(list), "- - a b - - - ");
}

// The list as (name or "-", size1) pairs, and the list's insertion of one
// default element done on such pairs as the growable list defines it: below
// the count the list grows by one only when its last element is used (an
// unused last element gives way), at or beyond it the list grows to index + 1.
using Model = std::vector<std::pair<std::string, int>>;

Model ModelOf(tEntry<poolFile>& list) {
  Model m;
  for (int i = 0; i < list.Count(); ++i)
    m.emplace_back(list.At(i).name.IsNull() ? "-" : list.At(i).name.Get(), list.At(i).size1);
  return m;
}

tEntry<poolFile> ListOf(const Model& m) {
  tEntry<poolFile> list;
  for (int i = 0; i < static_cast<int>(m.size()); ++i) {
    poolFile& e = list.At(i);
    if (m[i].first != "-") e.name = Text(m[i].first.c_str());
    e.size1 = m[i].second;
  }
  return list;
}

void InsertOne(Model& m, int index) {
  const int count = static_cast<int>(m.size());
  if (index < count) {
    if (m.back().first != "-") m.emplace_back("-", 0);
  } else {
    m.resize(index + 1, {"-", 0});
  }
  for (int i = static_cast<int>(m.size()) - 1; i > index; --i) m[i] = m[i - 1];
  m[index] = {"-", 0};
}

TEST(tEntry, InsertingSeveralIsInsertingOneAfterTheOther) {
  // Lists with used elements, unused ones between and after them (an unused
  // element may carry sizes without a name), and an empty list.
  const Model starts[] = {
      {},
      {{"a", 1}, {"b", 2}, {"c", 3}},
      {{"a", 1}, {"b", 2}, {"-", 7}, {"-", 8}},
      {{"-", 5}, {"a", 1}, {"-", 6}, {"b", 2}, {"-", 9}},
      {{"-", 4}, {"-", 5}},
  };
  for (const Model& start : starts) {
    const int count = static_cast<int>(start.size());
    for (int index : {0, 1, 2, count - 1, count, count + 3}) {
      if (index < 0) continue;
      for (int n : {1, 2, 3, 6}) {
        SCOPED_TRACE("count " + std::to_string(count) + ", index " + std::to_string(index) +
                     ", n " + std::to_string(n));
        Model expected = start;
        for (int k = 0; k < n; ++k) InsertOne(expected, index);
        tEntry<poolFile> list = ListOf(start);
        list.Insert(index, n);
        EXPECT_EQ(ModelOf(list), expected);
        tEntry<poolFile> single = ListOf(start);
        for (int k = 0; k < n; ++k) single.Insert(-index);
        EXPECT_EQ(ModelOf(single), expected);
      }
    }
  }
  tEntry<poolFile> list = ListOf({{"a", 1}});
  list.Insert(0, 0);
  list.Insert(0, -2);
  EXPECT_EQ(ModelOf(list), (Model{{"a", 1}}));
}

TEST(tEntry, ErasingWhereIsErasingOneByOne) {
  const Model start = {{"a", 1}, {"b", 2}, {"-", 7}, {"c", 3}, {"d", 4}, {"-", 8}};
  for (unsigned marks = 0; marks < (1u << start.size()); ++marks) {
    SCOPED_TRACE(marks);
    tEntry<poolFile> list = ListOf(start);
    std::vector<std::string> asked;
    list.EraseWhere([&](int i) {
      // Asked once per element, in order, while the element is in place.
      asked.push_back(list.At(i).name.IsNull() ? "-" : list.At(i).name.Get());
      return (marks >> i) & 1u;
    });
    std::vector<std::string> names;
    for (const auto& e : start) names.push_back(e.first);
    EXPECT_EQ(asked, names);
    tEntry<poolFile> single = ListOf(start);
    for (int i = static_cast<int>(start.size()) - 1; i >= 0; --i)
      if ((marks >> i) & 1u) single.Erase(i);
    EXPECT_EQ(ModelOf(list), ModelOf(single));
    EXPECT_EQ(list.Count(), static_cast<int>(start.size()));
  }
}

TEST(tEntry, SortPutsUnnamedEntriesLastAndCapitalsFirst) {
  const char* names[] = {"delta", nullptr, "Zulu", "alpha", nullptr, "Beta", "charlie", "alpha"};
  tEntry<poolFile> list;
  for (int i = 0; i < 8; ++i) list.At(i) = Entry(names[i]);
  list.Sort(0, -100);  // |last| is limited to count - 1
  EXPECT_EQ(Names(list), "Beta Zulu alpha alpha charlie delta - - ");
}

TEST(tEntry, SortOfSubrangeLeavesTheRestAndLargeListsSort) {
  tEntry<poolFile> list;
  const char* names[] = {"e", "d", "c", "b", "a"};
  for (int i = 0; i < 5; ++i) list.At(i) = Entry(names[i]);
  list.Sort(1, 3);
  EXPECT_EQ(Names(list), "e b c d a ");
  list.Sort(3, 3);  // a single element: nothing
  EXPECT_EQ(Names(list), "e b c d a ");

  tEntry<NewString> many;
  for (int i = 0; i < 200; ++i) many.At(i) = Text(std::to_string((i * 7919) % 200 + 1000).c_str());
  // A list of texts offers no sort; sorting pool entries of the same names does.
  tEntry<poolFile> pool;
  for (int i = 0; i < 200; ++i) pool.At(i) = Entry(many.At(i).Get());
  pool.Sort(0, pool.GetUsedCount() - 1);
  for (int i = 1; i < 200; ++i) EXPECT_FALSE(pool.At(i).name < pool.At(i - 1).name);
}

TEST(tEntry, MovingAListTakesItsElements) {
  tEntry<NewString> a;
  a.At(1) = Text("x");
  tEntry<NewString> b(std::move(a));
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(b.Count(), 2);
  EXPECT_EQ(b.GetUsedCount(), 2);
  EXPECT_EQ(a.GetUsedCount(), 0);
}

TEST(CopyPoolFile, IsAnOwnedCopy) {
  poolFile original = Entry("name.pha");
  original.size2 = 9;
  original.type = 0x849;
  poolFile copy = CopyPoolFile(original);
  EXPECT_EQ(copy.size1, 1);
  EXPECT_EQ(copy.size2, 9);
  EXPECT_EQ(copy.type, 0x849u);
  EXPECT_STREQ(copy.name.Get(), "name.pha");
  EXPECT_NE(copy.name.Get(), original.name.Get());
  EXPECT_STREQ(CopyPoolFile(poolFile()).name.Get(), "");
}

}  // namespace

// An element that counts the moves of every list that holds it.
namespace {
struct Counted {
  static long long moves;
  int value = 0;
  Counted() = default;
  Counted(Counted&& other) noexcept : value(other.value) { ++moves; }
  Counted& operator=(Counted&& other) noexcept {
    value = other.value;
    ++moves;
    return *this;
  }
};
long long Counted::moves = 0;
}  // namespace

template <>
struct EntryTraits<Counted> {
  static bool IsUsed(const Counted& e, const Counted& def) { return e.value != def.value; }
  static bool Less(const Counted& a, const Counted& b) { return a.value < b.value; }
};

namespace {

// Filling a list one element after the other, inserting many elements one
// by one or at once, and erasing many elements each move every element a
// bounded number of times: the work grows linearly with the list.
TEST(tEntry, ListsOfManyElementsCostLinearWork) {
  constexpr int n = 20000;
  constexpr long long bound = 6LL * n;
  const struct {
    const char* what;
    void (*run)(tEntry<Counted>&);
  } cases[] = {
      {"filling by index",
       [](tEntry<Counted>& list) {
         for (int i = 0; i < n; ++i) list.At(i).value = i + 1;
       }},
      {"inserting at the end one by one",
       [](tEntry<Counted>& list) {
         for (int i = 0; i < n; ++i) {
           list.Insert(i);
           list.At(i).value = i + 1;
         }
       }},
      {"inserting a block before the first element",
       [](tEntry<Counted>& list) {
         list.At(0).value = 1;
         list.Insert(0, n);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tEntry<Counted> list;
    Counted::moves = 0;
    c.run(list);
    EXPECT_LE(Counted::moves, bound);
    EXPECT_GE(list.GetUsedCount(), n);
    // Erasing every other element in one pass.
    Counted::moves = 0;
    list.EraseWhere([](int i) { return i % 2 == 0; });
    EXPECT_LE(Counted::moves, bound);
  }
}

}  // namespace
