// A form: an ordered list of items the user moves through with the keyboard
// or the mouse until a key ends it. The form owns its list nodes, never the
// items; it draws them, keeps one current, hands keys to key items, hooks
// and the current item, and tells its caller why it ended.
#pragma once

#include <cstdint>

#include "formkit/input_fields.h"
#include "formkit/keyboard.h"

namespace formkit {

struct FormNode {
  FormItem* Item = nullptr;
  FormNode* Next = nullptr;
  FormNode* Prev = nullptr;
};

// Shared by the form and its key items; cleared at the start and the end of
// every RunForm.
extern bool EscapeRequested;
extern bool HelpRequested;

// A key that ends a form from outside (no keyboard produces it).
constexpr uint16_t KeyCloseForm = 600;

// True for the actions that end a form: finish, escape and the caller's own
// codes 9-17.
bool EndsForm(uint8_t action);

// Hooks; each may change its var arguments. The defaults answer 0, the help
// hook's default beeps.
using KeyHookProc = uint8_t (*)(uint16_t& key, int& col, int& row, int16_t& id);
using LeaveHookProc = uint8_t (*)(int16_t& id);
using EnterHookProc = uint8_t (*)(int16_t& id, int16_t lastId);
using HelpHookProc = void (*)(int16_t id);

// An invisible item that turns one key into an action; never current.
class HotKeyItem : public FormItem {
 public:
  uint8_t Action = ActionNone;

  void InitHotKey(uint16_t key, uint8_t action);

  // Hit test, drawing, keys and Deselect are FormItem's: a disabled item
  // that draws nothing, answers 0 to keys and may always be left.
  bool Selectable() override;
  bool MatchesKey(uint16_t key) override;
  uint8_t Select(uint16_t key, int col, int row) override;
};

// The four keys every page has: F10 finishes, Tab and Shift-Tab move, Esc
// escapes.
class NavKeysItem : public HotKeyItem {
 public:
  uint16_t FinishKey = KeyF10, NextKey = KeyTab, PrevKey = KeyShiftTab, EscKey = KeyEsc;

  void InitNavKeys();

  bool MatchesKey(uint16_t key) override;
  uint8_t Select(uint16_t key, int col, int row) override;
};

class Form {
 public:
  FormNode* Head = nullptr;
  FormNode* Current = nullptr;
  KeyHookProc KeyHook = nullptr;
  LeaveHookProc LeaveHook = nullptr;
  EnterHookProc EnterHook = nullptr;
  HelpHookProc HelpHook = nullptr;
  // ItemId of the last item entered, for help requests.
  int16_t LastId = 0;

  Form() { InitForm(); }
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Empty list, default hooks (nodes of an earlier use are freed).
  void InitForm();
  // Appends the item; the first one added becomes current. Visiting order is
  // the order of the calls.
  void AddItem(FormItem* item);
  void SetKeyHook(KeyHookProc proc);
  // Runs until finish (3), escape (4) or a caller's code (9-17).
  uint8_t RunForm();

  // Node searches in list order; the first hit wins.
  FormNode* LastNode() const;
  FormNode* FindById(int16_t id) const;
  // A lower-case letter counts as upper case; a disabled field never matches.
  FormNode* FindByKey(uint16_t key) const;
  FormNode* ItemAt(int col, int row) const;
  // Every item in its state: disabled, current (edited) or idle.
  void RedrawAll();

  virtual void PreviewKey(uint16_t& key, int& col, int& row);
  virtual void CallHelpHook(int16_t id);
  virtual uint8_t CallKeyHook(uint16_t& key, int& col, int& row, int16_t& id);
  virtual uint8_t CallEnterHook(int16_t& id, int16_t lastId);
  virtual uint8_t CallLeaveHook(int16_t& id);
  virtual ~Form();  // Done: frees the nodes, never the items

 private:
  uint8_t Step();
  uint8_t MoveFocus(FormNode* target, uint16_t key, int col, int row);
  uint8_t ApplyAction(uint8_t action, int col, int row, FormNode*& target);
  FormNode* NextEnabled(bool forwards) const;
  FormNode* FirstSelectable(bool enabled) const;
  void SendMessage(FormNode* from, ItemMessage& message, int depth);
  void FreeNodes();
};

}  // namespace formkit
