// The form kit on a small dialog of its own: start values, reading of the
// entries, the order of the checks, what is remembered when, enabling rules.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "data/Numbers.h"
#include "forms/FormKit.h"
#include "support/HeadlessServices.h"

namespace {

using namespace dialogkit;

TEST(FormKitNumbers, LeadingIntReadsAsAtoiWithoutOverflow) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"7", 7},
      {"7.9", 7},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"  -3", -3},
      {"\t+4", 4},
      {"- 4", 0},
      {"0x10", 0},
      {"-0", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN},
      {"1e3", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingInt(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(LeadingInt(nullptr), 0);
}

TEST(FormKitNumbers, StartValuesInTheirFormats) {
  const struct {
    double value;
    Shown how;
    const char* text;
  } cases[] = {
      {5, Shown::Int, "5"},
      {-7, Shown::Int, "-7"},
      {0, Shown::Unsigned, "0"},
      {1e-5, Shown::G, "1e-05"},
      {0.0, Shown::G6, "0"},
      {2.0943951023931953, Shown::G6, "2.0944"},
      {0.05, Shown::G8, "0.05"},
      {-1000, Shown::G8, "-1000"},
      {0.123456789, Shown::G8, "0.12345679"},
      {1e-7, Shown::G12, "1e-07"},
      {0.1234567890123456, Shown::G12, "0.123456789012"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowNumber(c.value, c.how), c.text);
}

TEST(FormKitNumbers, PlaceholdersFilledOnlyWithArguments) {
  EXPECT_EQ(FillIn("must be <= %d (Number)", {"15"}), "must be <= 15 (Number)");
  EXPECT_EQ(FillIn("%s must be >= %g and <= %g", {"New Minimum    ", "0", "255"}),
            "New Minimum     must be >= 0 and <= 255");
  // As printf would: a doubled percent sign is one.
  EXPECT_EQ(FillIn("%d%% done", {"5"}), "5% done");
  // A label holding a percent sign is taken as it is.
  EXPECT_EQ(FillIn("Invalid Image Selected for %s", {"100% %d"}),
            "Invalid Image Selected for 100% %d");
  EXPECT_EQ(SlashPath("C:\\data\\a.pic"), "C:/data/a.pic");
}

// A small dialog: a number that must be at least 1, a real in [0, 1], a
// check box remembered at the click that enables a text, a text kept as
// typed and stored at OK whatever the checks say.
struct ToyRecord {
  int count = 3;
  double ratio = 0.5;
  int flag = 0;
  int detail = 7;
  std::string note = "first";
  int mode = 1;
  int size = 5;
};

enum { kCount = 1, kRatio, kFlag, kDetail, kNote, kMode };

DialogTable ToyTable(ToyRecord& r) {
  DialogTable t;
  t.title = "Toy";
  t.errorCaption = "Error in Toy";
  t.items = {
      TextItem(kCount, "Count").Int(&r.count),
      TextItem(kRatio, "Ratio").Real(&r.ratio, Shown::G6),
      CheckItem(kFlag, "Flag").Keeps(&r.flag).RememberOnClick(),
      TextItem(kDetail, "Detail").Int(&r.detail),
      TextItem(kNote, "Note").Words(&r.note).StoreAtOk(),
      RadioItem(kMode, "Mode", {"3", "5", "7"}).Keeps(&r.mode).KeepsMapped(&r.size, 2, 3),
  };
  t.rules = {{kDetail, -1, [](const Form& f) { return f.State(kFlag).checked; }, {kFlag}}};
  t.checks = {
      IntAtLeast(kCount, 1, "Count must be > 0"),
      RealWithin(kRatio, 0.0, 1.0, "Ratio must be in [0, 1]", "Invalid Value"),
      IntAtLeast(kDetail, 2, "Detail must be >= 2"),
  };
  t.strayButtonLine = "\n stray button";
  return t;
}

class FormKitTest : public testing::Test {
 protected:
  ToyRecord record;
  Form form{nullptr, ToyTable(record)};
  void SetUp() override { form.Open(); }
  int MessageCount() const { return static_cast<int>(headless::Messages().size()); }
};

TEST_F(FormKitTest, OpeningShowsTheRememberedValues) {
  EXPECT_EQ(form.State(kCount).text, "3");
  EXPECT_EQ(form.State(kRatio).text, "0.5");
  EXPECT_FALSE(form.State(kFlag).checked);
  EXPECT_EQ(form.State(kNote).text, "first");
  EXPECT_EQ(form.State(kMode).selection, 1);
  // The rule holds from the opening on.
  EXPECT_FALSE(form.State(kDetail).enabled);
  EXPECT_EQ(form.IdOfLabel("Ratio"), kRatio);
  EXPECT_EQ(form.IdOfLabel("ratio"), -1);
}

// The refusal names the item refused, which the dialog gives the keyboard.
TEST_F(FormKitTest, ChecksRunInOrderAndTheFirstFailureIsShown) {
  const struct {
    const char* count;
    const char* ratio;
    const char* message;  // null: accepted
    const char* caption;
    int refused;
  } cases[] = {
      {"0", "2", "Count must be > 0", "Error in Toy", kCount},
      {"x", "0.5", "Count must be > 0", "Error in Toy", kCount},
      {"1", "1.0000001", "Ratio must be in [0, 1]", "Invalid Value", kRatio},
      {"1", "nan", "Ratio must be in [0, 1]", "Invalid Value", kRatio},
      {"1", "max", "Ratio must be in [0, 1]", "Invalid Value", kRatio},
      {"1", "-0.0001", "Ratio must be in [0, 1]", "Invalid Value", kRatio},
      {"1", "1/4", nullptr, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.count) + " " + c.ratio);
    headless::Reset();
    ToyRecord r;
    Form f(nullptr, ToyTable(r));
    f.Open();
    f.Type(kCount, c.count);
    f.Type(kRatio, c.ratio);
    f.Press(1);
    if (!c.message) {
      EXPECT_TRUE(f.Accepted());
      EXPECT_EQ(r.ratio, 0.25);
      EXPECT_TRUE(headless::Messages().empty());
      EXPECT_EQ(f.Refusals(), 0);
      continue;
    }
    EXPECT_FALSE(f.Ended());
    ASSERT_EQ(f.Refusals(), 1);
    EXPECT_EQ(f.RefusedItem(0), c.refused);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].text, c.message);
    EXPECT_EQ(headless::Messages()[0].title, c.caption);
    EXPECT_EQ(headless::Messages()[0].type, MessageError);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.ratio, 0.5);
  }
}

TEST_F(FormKitTest, AnAcceptedOkStoresEveryValueRead) {
  form.Type(kCount, "12");
  form.Type(kRatio, "0.75");
  form.Type(kNote, "second");
  form.Select(kMode, 2);
  form.Press(1);
  EXPECT_TRUE(form.Accepted());
  EXPECT_EQ(record.count, 12);
  EXPECT_EQ(record.ratio, 0.75);
  EXPECT_EQ(record.note, "second");
  EXPECT_EQ(record.mode, 2);
  EXPECT_EQ(record.size, 7);
  // The disabled field was not read: its typed text is lost, its value stays.
  EXPECT_EQ(record.detail, 7);
}

TEST_F(FormKitTest, CancelCloseAndARefusedOkKeepTheRememberedValues) {
  for (int ending = 0; ending < 3; ++ending) {
    ToyRecord r;
    Form f(nullptr, ToyTable(r));
    f.Open();
    f.Type(kCount, "9");
    f.Type(kRatio, "3");
    f.Select(kMode, 0);
    if (ending == 0) f.Press(4);
    if (ending == 1) f.Close();
    if (ending == 2) f.Press(1);
    EXPECT_FALSE(f.Accepted());
    EXPECT_EQ(f.Ended(), ending != 2);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.ratio, 0.5);
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.size, 5);
  }
  // After Cancel nothing more happens.
  ToyRecord r;
  Form f(nullptr, ToyTable(r));
  f.Open();
  f.Press(4);
  f.Type(kCount, "8");
  f.Press(1);
  EXPECT_FALSE(f.Accepted());
  EXPECT_EQ(r.count, 3);
}

TEST_F(FormKitTest, AClickRememberedAtOnceSurvivesCancel) {
  form.SetCheck(kFlag, true);
  EXPECT_EQ(record.flag, 1);
  EXPECT_TRUE(form.State(kDetail).enabled);
  form.Press(4);
  EXPECT_EQ(record.flag, 1);
}

TEST_F(FormKitTest, ATextStoredAtOkIsKeptEvenWhenOkIsRefused) {
  form.Type(kNote, "typed");
  form.Type(kCount, "0");
  form.Press(1);
  EXPECT_FALSE(form.Ended());
  EXPECT_EQ(record.note, "typed");
  EXPECT_EQ(record.count, 3);
}

TEST_F(FormKitTest, ACheckOnAnUnreadFieldIsSkipped) {
  // Detail 0 would fail, but its field is disabled.
  form.Type(kDetail, "0");
  form.Press(1);
  EXPECT_TRUE(form.Accepted());
  EXPECT_EQ(record.detail, 7);

  ToyRecord r;
  Form f(nullptr, ToyTable(r));
  f.Open();
  f.SetCheck(kFlag, true);
  f.Type(kDetail, "1");
  f.Press(1);
  EXPECT_FALSE(f.Ended());
  ASSERT_FALSE(headless::Messages().empty());
  EXPECT_EQ(headless::Messages().back().text, "Detail must be >= 2");
  f.Type(kDetail, "2");
  f.Press(1);
  EXPECT_TRUE(f.Accepted());
  EXPECT_EQ(r.detail, 2);
}

// Enter in a text field presses the default button, OK, as in the value
// dialogs: the checks run, and a refused value keeps the form open.
TEST_F(FormKitTest, EnterInATextFieldPressesOk) {
  form.Type(kCount, "0");
  form.Enter(kRatio);
  EXPECT_FALSE(form.Ended());
  ASSERT_EQ(MessageCount(), 1);
  EXPECT_EQ(headless::Messages()[0].text, "Count must be > 0");
  form.Type(kCount, "100");
  form.Enter(kCount);
  EXPECT_TRUE(form.Accepted());
  EXPECT_EQ(record.count, 100);
}

TEST(FormKitTable, EnterRunsAFieldsOwnActionAndNeedsAnOkButton) {
  // A field with an action of its own runs it and OK waits; a form that
  // opts out, or offers no OK, takes Enter for nothing.
  const struct {
    bool ownAction;
    bool enterIsOk;
    bool okRow;
    bool okItem;
    bool accepted;
  } cases[] = {
      {false, true, true, false, true},   {true, true, true, false, false},
      {false, false, true, false, false}, {false, true, false, false, false},
      {false, true, false, true, true},
  };
  for (const auto& c : cases) {
    int count = 4;
    int actions = 0;
    DialogTable t;
    t.items = {TextItem(5, "Count").Int(&count)};
    if (c.okItem) t.items.push_back(ButtonItem(DialogOk, "OK"));
    t.okCancelRow = c.okRow;
    t.enterIsOk = c.enterIsOk;
    if (c.ownAction) t.onEnter[5] = [&actions](Form&) { ++actions; };
    Form f(nullptr, std::move(t));
    f.Open();
    f.Type(5, "9");
    f.Enter(5);
    EXPECT_EQ(f.Accepted(), c.accepted);
    EXPECT_EQ(f.Ended(), c.accepted);
    EXPECT_EQ(count, c.accepted ? 9 : 4);
    EXPECT_EQ(actions, c.ownAction ? 1 : 0);
  }
}

TEST_F(FormKitTest, AButtonWithoutActionWritesTheStrayLine) {
  form.Press(12345);
  EXPECT_FALSE(form.Ended());
  EXPECT_EQ(headless::ProtocolText(), "\n stray button");
}

TEST(FormKitTable, TheCancelActionRunsForTheButtonNotForTheCloseBox) {
  for (bool button : {true, false}) {
    int cancels = 0;
    DialogTable t;
    t.items = {StaticItem("A line"),
               GridItem(1, 2, 3, 40, 2).Headers({"a", "b", "c"}).RowLabels(2)};
    t.onCancel = [&cancels](Form& f) {
      EXPECT_FALSE(f.Ended()) << "it runs before the form ends";
      ++cancels;
    };
    Form f(nullptr, std::move(t));
    f.Open();
    // A grid opens with every cell empty, shown and enabled, and a label
    // per row.
    const ItemState& grid = f.State(1);
    EXPECT_EQ(grid.cells, std::vector<std::string>(6));
    EXPECT_EQ(grid.cellShown, std::vector<bool>(6, true));
    EXPECT_EQ(grid.cellEnabled, std::vector<bool>(6, true));
    EXPECT_EQ(grid.rowLabels, std::vector<std::string>(2));
    EXPECT_EQ(f.ItemAt(0).kind, ItemKind::Static);
    if (button)
      f.Press(4);
    else
      f.Close();
    EXPECT_TRUE(f.Ended());
    EXPECT_EQ(cancels, button ? 1 : 0);
  }
}

TEST(FormKitTable, TwoItemsWithOneIdAreRefused) {
  DialogTable t;
  t.items = {TextItem(1, "a"), CheckItem(1, "b")};
  EXPECT_THROW(Form(nullptr, std::move(t)), std::logic_error);
}

}  // namespace
