// Forms run on the headless console with scripted keys and clicks: focus
// moves, the keys that end a form, hooks, clicks, redraws and the cases a
// caller should not make but that must still end.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "formkit/form_manager.h"
#include "formkit/input_fields.h"
#include "formkit/keyboard.h"
#include "tests/formkit/formkit_test_support.h"
#include "tests/support/cases.h"

using namespace formkit;
using console::Char;
using console::Key;
using console::PcKey;
using console::ScriptedInput;
using formkit_test::AttrAt;
using formkit_test::LeftClick;
using formkit_test::operator+;
using formkit_test::RunToolkit;

namespace {

// Four fields of eight cells at column 10, one per row from row 2. FieldRow(3) is 5, and field k's
// last cell is column 17.
constexpr int FieldCount = 4, FieldColumn = 10, FieldWidth = 8;
int FieldRow(int k) { return 2 + k; }

// Colours after StartToolkit on a colour display.
constexpr uint8_t IdleAttr = 48, EditedAttr = 31, DisabledAttr = 71;

// Tab and Shift-Tab are left to the navigation item. Up, Down, the Ctrl arrows and Enter move the
// focus only through Page's hot keys, so a page built without hot keys ignores them as moves.
const ScriptedInput Tab = Key(PcKey::Tab), ShiftTab = Key(PcKey::Tab, ::ShiftLeft),
                    Up = Key(PcKey::Up), Down = Key(PcKey::Down),
                    CtrlLeft = Key(PcKey::Left, ::ShiftCtrl),
                    CtrlRight = Key(PcKey::Right, ::ShiftCtrl), Enter = Key(PcKey::Enter),
                    Esc = Key(PcKey::Esc), F10 = Key(PcKey::F10);

// A page as enlist builds one: the navigation keys, the five hot keys, then
// the fields (ItemId k + 1) one under another.
struct Page {
  // Added to the form first, before the hot keys and the fields.
  NavKeysItem nav;
  HotKeyItem hot[5];
  StringField fields[FieldCount];
  // Declared last, so it is destroyed before the items whose addresses AddItem gave it.
  Form form;

  // `disabled` holds field indices from 0, not item ids. `hotKeys` false leaves out the five hot
  // keys, so Enter and the arrows reach the current field.
  explicit Page(const std::set<int>& disabled = {}, bool hotKeys = true) {
    nav.InitNavKeys();
    form.AddItem(&nav);
    if (hotKeys) {
      // Parallel arrays. Up and Ctrl-Left move back, while Down, Ctrl-Right and Enter move on.
      const uint16_t keys[5] = {KeyUp, KeyDown, KeyCtrlLeft, KeyCtrlRight, KeyEnter};
      const uint8_t actions[5] = {ActionPrevious, ActionNext, ActionPrevious, ActionNext, ActionNext};
      for (int k = 0; k < 5; ++k) {
        hot[k].InitHotKey(keys[k], actions[k]);
        form.AddItem(&hot[k]);
      }
    }
    for (int k = 0; k < FieldCount; ++k) {
      // An eight-cell window over a value of up to 20 characters, so the fields scroll.
      fields[k].InitStringField(FieldColumn, FieldRow(k), FieldWidth, 20);
      fields[k].SetFillChar('.');
      // Ids run from 1, so field index 0 is id 1. The hooks in HooksRedirectTheFocusAndEndTheForm
      // work by these ids.
      fields[k].ItemId = int16_t(k + 1);
      fields[k].SetEnabled(!disabled.count(k));
      form.AddItem(&fields[k]);
    }
  }

  // Answers the index of the field the form's current entry points at. It answers -1 when there is
  // no current entry or it is the navigation item or a hot key.
  int CurrentField() const {
    for (int k = 0; k < FieldCount; ++k)
      if (form.Current && form.Current->Item == &fields[k]) return k;
    return -1;
  }
  // Reads the last cell of the window, which holds fill in these tests. It therefore shows the
  // state colour rather than the colour of typed text.
  uint8_t FieldAttr(int k) const { return AttrAt(FieldColumn + FieldWidth - 1, FieldRow(k)); }
};

// Runs `body` with the inputs scripted; the body must not wait for more.
void RunScripted(const std::vector<ScriptedInput>& inputs, const std::function<void()>& body,
                 int* bells = nullptr) {
  console::HeadlessPresenter p;
  // The form reads only these inputs, so a body that asks for more cannot get them.
  p.script = formkit_test::Spaced(inputs);
  // A nonzero exit code is taken as the body blocking on input after the script ran out.
  EXPECT_EQ(RunToolkit(body, p), 0) << "the form waited for more input";
  // Every scripted input must be consumed, so a script that ends the form early also fails.
  EXPECT_TRUE(p.script.empty()) << "input left over";
  if (bells) *bells = p.bells;
}

// Every script gets an Esc appended, and the expected state is read after RunForm answers
// ActionEscape.
TEST(Form, FocusMovesOverEnabledFieldsAndWraps) {
  struct Case {
    std::vector<ScriptedInput> keys;
    std::set<int> disabled;
    int current;
  };
  // Each case lists the keys, the disabled field indices and the field expected current. For
  // example, {Tab} with field 1 disabled skips to 2. {Up} from field 0 wraps to 3. {ShiftTab} with
  // 0 and 3 disabled starts on 1, passes 0 and 3 and stops on 2.
  const Case cases[] = {
      {{}, {}, 0},
      {{Tab}, {}, 1},
      {{Tab, Tab, Tab, Tab}, {}, 0},
      {{ShiftTab}, {}, 3},
      {{Up}, {}, 3},
      {{Down}, {}, 1},
      {{CtrlRight, CtrlRight}, {}, 2},
      {{CtrlLeft}, {}, 3},
      {{Enter, Enter}, {}, 2},
      {{Tab}, {1}, 2},
      {{Enter}, {1}, 2},
      {{Tab, ShiftTab}, {1}, 0},
      {{Down, Down}, {1, 2}, 0},
      {{Up, Up}, {1, 2}, 0},
      {{}, {0}, 1},  // the first enabled field has the cursor
      {{ShiftTab}, {0, 3}, 2},
  };
  testing_support::ForEachCase(cases, [](const Case& c) {
    RunScripted(c.keys + std::vector{Esc}, [&] {
      Page page(c.disabled);
      EXPECT_EQ(page.form.RunForm(), ActionEscape);
      EXPECT_EQ(page.CurrentField(), c.current);
      // The fields are empty, so the cursor sits on the current field's first column.
      EXPECT_EQ(ReadCursorRow(), FieldRow(c.current));
      EXPECT_EQ(ReadCursorColumn(), FieldColumn);
      for (int k = 0; k < FieldCount; ++k) {
        // Disabled wins over current. Esc leaves the current field in the edited colour because it
        // does not deselect.
        uint8_t expected = c.disabled.count(k) ? DisabledAttr : k == c.current ? EditedAttr : IdleAttr;
        EXPECT_EQ(page.FieldAttr(k), expected) << "field " << k;
      }
    });
  });
}

TEST(Form, EscEndsWithoutDeselectingAndF10AfterDeselecting) {
  for (bool finish : {false, true}) {
    // The loop runs once ending with Esc and once with F10, after typing one character in field 0.
    RunScripted({Char('a'), finish ? F10 : Esc}, [&] {
      Page page;
      EXPECT_EQ(page.form.RunForm(), finish ? ActionFinish : ActionEscape);
      EXPECT_EQ(page.fields[0].GetValue(), "a");
      // F10 deselects the field before the form ends, so its fill goes back to the idle colour.
      // Esc leaves it edited.
      EXPECT_EQ(page.FieldAttr(0), finish ? IdleAttr : EditedAttr);
      // The first cell holds the typed 'a': 15 while still edited, the idle colour once
      // deselected.
      EXPECT_EQ(AttrAt(FieldColumn, FieldRow(0)), finish ? IdleAttr : 15);
    });
  }
}

// What the hooks saw, for the tests' hooks (plain procedures, as the form
// takes them).
struct HookLog {
  // Filled by the hooks, which are plain procedures and so have only this global to write to.
  std::vector<std::string> values;  // field 0's value at each key
  std::vector<bool> pointerShown;
  std::vector<int> entered, lastIds;
  int helpId = -100;
  // The field whose value EndOnX records. The test sets it before RunForm.
  StringField* watched = nullptr;
} Log;

// Runs before the field sees each key. It records field 0's value and whether the mouse pointer is
// shown, then answers 9 for 'x' and 0 otherwise.
uint8_t EndOnX(uint16_t& key, int&, int&, int16_t&) {
  Log.values.push_back(Log.watched->GetValue());
  Log.pointerShown.push_back(Mouse.PointerVisible());
  return key == 'x' ? 9 : 0;
}

TEST(Form, KeyHookAnswering9EndsTheFormBeforeTheFieldSeesTheKey) {
  RunScripted({Char('a'), Char('b'), Char('x')}, [] {
    Log = {};
    Page page;
    Log.watched = &page.fields[0];
    page.form.SetKeyHook(EndOnX);
    EXPECT_FALSE(Mouse.PointerVisible());
    // Answering 9 from the hook ends the form with that code.
    EXPECT_EQ(page.form.RunForm(), 9);
    // The 'x' that ended the form never reached the field.
    EXPECT_EQ(page.fields[0].GetValue(), "ab");
    EXPECT_EQ(Log.values, (std::vector<std::string>{"", "a", "ab"})) << "values before each key";
    // The pointer is hidden before RunForm, shown while the form reads each key, and hidden again
    // on return.
    EXPECT_EQ(Log.pointerShown, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(Mouse.PointerVisible()) << "hidden again afterwards";
  });
}

TEST(Form, ClicksMoveTheFocusToEnabledFieldsOnly) {
  struct Case {
    const char* name;
    int column, row;
    int current;
  };
  // Each case gives where to click and the field expected current afterwards, with field 1
  // disabled. Column 18 is one past a field's last column, so clicking it moves nothing.
  const Case cases[] = {
      {"another field", FieldColumn + 3, FieldRow(2), 2},
      {"its last column", FieldColumn + FieldWidth - 1, FieldRow(3), 3},
      {"just right of a field", FieldColumn + FieldWidth, FieldRow(2), 0},
      {"empty screen", 70, 20, 0},
      {"a disabled field", FieldColumn, FieldRow(1), 0},
      {"the current field", FieldColumn + 2, FieldRow(0), 0},
  };
  for (const Case& c : cases) {
    // LeftClick is a press and a release on one cell. The 'z' typed afterwards shows which field
    // took the focus.
    RunScripted(LeftClick(c.column, c.row) + std::vector{Char('z'), Esc}, [&] {
      Page page({1});
      EXPECT_EQ(page.form.RunForm(), ActionEscape) << c.name;
      EXPECT_EQ(page.CurrentField(), c.current) << c.name;
      EXPECT_EQ(page.fields[c.current].GetValue(), "z") << c.name << ": typing goes there";
    });
  }
}

TEST(Form, EnterWithoutAnEnterKeyItemStaysInTheField) {
  RunScripted({Char('a'), Enter, Char('b'), Esc}, [] {
    // Without hot keys, Enter neither moves the focus nor ends the form, so 'b' follows 'a' in
    // field 0.
    Page page({}, false);
    EXPECT_EQ(page.form.RunForm(), ActionEscape);
    EXPECT_EQ(page.CurrentField(), 0);
    EXPECT_EQ(page.fields[0].GetValue(), "ab");
  });
}

// A field's own hot key selects it only while it is enabled; the hot key of
// a disabled field reaches the current field like any other key.
TEST(Form, TheHotKeyOfADisabledFieldLeavesTheFocusWhereItIs) {
  struct Case {
    const char* name;
    std::set<int> disabled;
    int current;
  };
  const Case cases[] = {
      {"enabled: the hot key selects the field", {}, 2},
      {"disabled: nothing moves", {2}, 0},
  };
  testing_support::ForEachCase(cases, [](const Case& c) {
    // Alt with 'a', which the case sets as field 2's hot key.
    RunScripted({Char('a', ::ShiftAlt), Char('z'), Esc}, [&] {
      Page page(c.disabled);
      page.fields[2].HotKey = 256 + 30;  // Alt-A
      EXPECT_EQ(page.form.RunForm(), ActionEscape);
      EXPECT_EQ(page.CurrentField(), c.current);
      EXPECT_EQ(page.fields[c.current].GetValue(), "z");
      // When the hot key works, field 2 is edited and field 0 is deselected. Otherwise field 0
      // keeps the edited colour and field 2 stays disabled.
      EXPECT_EQ(page.FieldAttr(2), c.disabled.empty() ? EditedAttr : DisabledAttr);
      EXPECT_EQ(page.FieldAttr(0), c.disabled.empty() ? IdleAttr : EditedAttr);
      EXPECT_EQ(ReadCursorRow(), FieldRow(c.current));
    });
  });
}

TEST(Form, AFieldThatFillsWithTheAdvanceOptionMovesOn) {
  RunScripted({Char('a'), Char('b'), Char('c'), Esc}, [] {
    Page page({1});
    // The key that fills the field answers ActionNext. 'b' fills field 0 and the focus moves past
    // disabled field 1 to field 2, where 'c' lands.
    page.fields[0].MaxLength = 2;
    page.fields[0].Options |= OptionAdvanceWhenFull;
    EXPECT_EQ(page.form.RunForm(), ActionEscape);
    EXPECT_EQ(page.fields[0].GetValue(), "ab");
    EXPECT_EQ(page.CurrentField(), 2);
    EXPECT_EQ(page.fields[2].GetValue(), "c");
  });
}

// Set by the test so the plain-procedure hook can reach the page.
Page* HookPage = nullptr;

// 'd' disables field 2 and 'r' redraws, as a page's hook might.
uint8_t DisableOnD(uint16_t& key, int&, int&, int16_t&) {
  if (key == 'd') HookPage->fields[2].SetEnabled(false);
  return key == 'r' ? ActionRedraw : ActionNone;
}

TEST(Form, TheEnabledFlagShowsAtTheNextRedrawAndMovesSkipAtOnce) {
  // One script for three RunForm calls. {d, Tab, Esc} is for the first, {r, Esc} for the second
  // and {Tab, Esc} for the third.
  RunScripted({Char('d'), Tab, Esc, Char('r'), Esc, Tab, Esc}, [] {
    Page page;
    HookPage = &page;
    page.form.SetKeyHook(DisableOnD);
    EXPECT_EQ(page.form.RunForm(), ActionEscape);
    // Disabling field 2 from the hook does not repaint it.
    EXPECT_EQ(page.FieldAttr(2), IdleAttr) << "not redrawn yet";
    // One Tab from field 0 reaches field 1 regardless of field 2.
    EXPECT_EQ(page.CurrentField(), 1);
    page.fields[2].SetEnabled(true);
    page.form.RunForm();  // starts with a redraw
    // Field 2 was enabled again before this run's redraw, so it shows idle.
    EXPECT_EQ(page.FieldAttr(2), IdleAttr);
    page.fields[2].SetEnabled(false);
    // SetEnabled alone does not repaint.
    EXPECT_EQ(page.FieldAttr(2), IdleAttr);
    EXPECT_EQ(page.form.RunForm(), ActionEscape);  // 'r' redraws at once
    EXPECT_EQ(page.FieldAttr(2), DisabledAttr);
    // The Tab skips disabled field 2 at once and lands on field 3.
    EXPECT_EQ(page.CurrentField(), 3);
  });
}

TEST(Form, RunningAgainStartsAtTheItemThatWasCurrent) {
  RunScripted({Tab, Tab, F10, Char('q'), Esc}, [] {
    Page page;
    // Two Tabs leave field 2 current when F10 ends the first run.
    EXPECT_EQ(page.form.RunForm(), ActionFinish);
    EXPECT_EQ(page.form.RunForm(), ActionEscape);
    EXPECT_EQ(page.CurrentField(), 2);
    // The second run starts on field 2, so 'q' is typed there.
    EXPECT_EQ(page.fields[2].GetValue(), "q");
  });
}

TEST(Form, FormsWithNothingToEditEndAndMovesWithNowhereToGoDoNothing) {
  RunScripted({}, [] {
    Form empty;
    // An empty form ends with ActionEscape without reading input, since the script is empty.
    EXPECT_EQ(empty.RunForm(), ActionEscape);
    Page keysOnly;
    Form form;
    // Only the navigation item and one hot key are added, so there is nothing to edit and the form
    // ends at once.
    form.AddItem(&keysOnly.nav);
    form.AddItem(&keysOnly.hot[0]);
    EXPECT_EQ(form.RunForm(), ActionEscape);
  });
  RunScripted({Tab, ShiftTab, Down, Up, Enter, Esc}, [] {
    // With every field disabled, the form still reads keys until Esc. Each move finds nowhere to
    // go and the current entry stays on field 0.
    Page page({0, 1, 2, 3});
    EXPECT_EQ(page.form.RunForm(), ActionEscape);
    EXPECT_EQ(page.CurrentField(), 0);
  });
  RunScripted({Tab, Down, Up, F10}, [] {
    // Only field 0 is enabled, so every move comes back to it.
    Page page({1, 2, 3});
    EXPECT_EQ(page.form.RunForm(), ActionFinish);
    EXPECT_EQ(page.CurrentField(), 0) << "the only enabled field";
  });
}

// F2 sends the focus to the item with id 4 through the key hook; entering
// id 3 is refused and sent on to id 2; leaving id 1 with Tab goes to id 4
// instead, leaving id 2 with Tab ends the form with 10.
uint8_t JumpOnF2(uint16_t& key, int&, int&, int16_t& id) {
  // Setting `id` from the key hook sends the focus to the item with that id.
  if (key == 256 + 60) id = 4;
  return ActionNone;
}
uint8_t SkipId3(int16_t& id, int16_t lastId) {
  // Records each item the form tries to enter and the id it names as the last one.
  Log.entered.push_back(id);
  Log.lastIds.push_back(lastId);
  // Rewriting `id` refuses entry to item 3 and enters item 2 instead.
  if (id == 3) id = 2;
  return ActionNone;
}
uint8_t LeavingOnTab(int16_t& id) {
  // Only Tab is checked. Shift-Tab gives a different LastKey and leaves ids 1 and 2 normally.
  if (LastKey() != KeyTab) return ActionNone;
  if (id == 1) id = 4;
  return id == 2 ? 10 : ActionNone;
}

TEST(Form, HooksRedirectTheFocusAndEndTheForm) {
  // F2 jumps from id 1 to 4. Tab leaves 4 and wraps to 1. Tab leaves 1, which the leave hook turns
  // into 4. Shift-Tab goes back to 3, which the enter hook refuses in favour of 2. The last Tab
  // leaves 2, and the leave hook ends the form with 10.
  RunScripted({Key(PcKey::F2), Tab, Tab, ShiftTab, Tab}, [] {
    Log = {};
    Page page;
    page.form.SetKeyHook(JumpOnF2);
    page.form.EnterHook = SkipId3;
    page.form.LeaveHook = LeavingOnTab;
    EXPECT_EQ(page.form.RunForm(), 10);
    EXPECT_EQ(Log.entered, (std::vector<int>{4, 1, 4, 3, 2}));
    EXPECT_EQ(Log.lastIds, (std::vector<int>{1, 4, 1, 4, 4})) << "the refused item is not remembered";
    EXPECT_EQ(page.CurrentField(), 1);
    EXPECT_EQ(page.FieldAttr(1), IdleAttr) << "deselected: the form did not end with 4";
  });
}

void RecordHelp(int16_t id) { Log.helpId = id; }

// A form that turns F4 into the close code.
struct ClosingForm : Form {
  // Rewrites F4 before the items see it, so F4 closes the form.
  void PreviewKey(uint16_t& key, int&, int&) override {
    if (key == 256 + 62) key = KeyCloseForm;
  }
};

TEST(Form, HelpKeysLowerCaseHotKeysAndTheCloseCode) {
  int bells = 0;
  // Tab moves to field 1. F1 asks for help, which beeps with no help hook. Lower-case 'q' matches
  // the 'Q' hot key and wraps the focus to field 0. F1 beeps again, and F4 becomes the close code.
  RunScripted({Tab, Key(PcKey::F1), Char('q'), Key(PcKey::F1), Key(PcKey::F4)},
              [] {
                Log = {};
                Page page;
                ClosingForm form;
                form.AddItem(&page.fields[0]);
                form.AddItem(&page.fields[1]);
                HotKeyItem help, quick;
                help.InitHotKey(256 + 59, ActionHelp);
                quick.InitHotKey('Q', ActionNext);
                form.AddItem(&help);
                form.AddItem(&quick);
                NavKeysItem nav;
                nav.InitNavKeys();
                form.AddItem(&nav);
                // The close code ends the form with ActionEscape.
                EXPECT_EQ(form.RunForm(), ActionEscape);  // help beeps, 'q' moves on
                EXPECT_EQ(form.Current->Item, &page.fields[0]);
                // Neither request flag is left set after the form returns.
                EXPECT_FALSE(EscapeRequested || HelpRequested);
              },
              &bells);
  EXPECT_EQ(bells, 2) << "the default help hook beeps";
  // Tab makes field 1 (id 2) current, F1 calls HelpHook with that id, 'a' goes to field 1, and the
  // F2 escape hot key ends the form.
  RunScripted({Tab, Key(PcKey::F1), Char('a'), Key(PcKey::F2)}, [] {
    Log = {};
    Page page;
    HotKeyItem help, escape;
    help.InitHotKey(256 + 59, ActionHelp);
    escape.InitHotKey(256 + 60, ActionEscape);
    page.form.AddItem(&help);
    page.form.AddItem(&escape);
    page.form.HelpHook = RecordHelp;
    EXPECT_EQ(page.form.RunForm(), ActionEscape);
    EXPECT_EQ(Log.helpId, 2);
    EXPECT_EQ(page.fields[1].GetValue(), "a") << "help leaves the focus where it is";
    EXPECT_EQ(page.FieldAttr(1), EditedAttr) << "an escape key does not deselect";
  });
}

// Items that talk: the sender asks on F5, the other items answer.
struct TalkingItem : StringField {
  std::vector<uint16_t> heard, replies;
  uint16_t answer = 0;
  // The sender's message: word 0 set to 7.
  void PrepareMessage(ItemMessage& message) override { message.Words[0] = 7; }
  void ReceiveMessage(ItemMessage& message, ItemMessage& reply) override {
    heard.push_back(message.Words[0]);
    // Only the question 7 gets an answer, so a 9 that comes round gets no reply.
    if (message.Words[0] == 7) reply.Words[0] = answer;
  }
  void ReceiveReply(ItemMessage& reply) override { replies.push_back(reply.Words[0]); }
  uint8_t ProcessKey(uint16_t key, int col, int row) override {
    // The F5 key from the heading comment asks the form to send a message, and every other key
    // edits as usual.
    return key == 256 + 63 ? ActionMessage : StringField::ProcessKey(key, col, row);
  }
};

TEST(Form, AMessageGoesAroundAndRepliesComeBack) {
  // Item 0 is current and sends 7. Items 1 and 2 hear it, and only item 2 gives a nonzero reply,
  // 9. That 9 reaches item 0 as a reply, and items 0 and 1 as a message. Item 2 never hears its
  // own reply.
  RunScripted({Key(PcKey::F5), Esc}, [] {
    TalkingItem items[3];
    Form form;
    for (int k = 0; k < 3; ++k) {
      items[k].InitStringField(1, k + 1, 5, 5);
      // Only item 2 answers with a nonzero word.
      items[k].answer = uint16_t(k == 2 ? 9 : 0);
      form.AddItem(&items[k]);
    }
    NavKeysItem nav;
    nav.InitNavKeys();
    form.AddItem(&nav);
    EXPECT_EQ(form.RunForm(), ActionEscape);
    EXPECT_EQ(items[0].heard, (std::vector<uint16_t>{9}));
    EXPECT_EQ(items[1].heard, (std::vector<uint16_t>{7, 9}));
    EXPECT_EQ(items[2].heard, (std::vector<uint16_t>{7}));
    EXPECT_EQ(items[0].replies, (std::vector<uint16_t>{9}));
  });
}

}  // namespace
