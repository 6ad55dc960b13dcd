#include "formkit/form_manager.h"

namespace formkit {

bool EscapeRequested = false;
bool HelpRequested = false;

namespace {

// Replies answering replies go around at most this deep.
constexpr int MaxReplyDepth = 8;

uint16_t UpperKey(uint16_t key) {
  return key < 256 && CharSet.IsLower(key) ? CharSet.UpperOf(uint8_t(key)) : key;
}

bool IsMove(uint8_t action) { return action == ActionNext || action == ActionPrevious; }

}  // namespace

bool EndsForm(uint8_t action) {
  return action == ActionFinish || action == ActionEscape ||
         (action >= ActionUserFirst && action <= ActionUserLast);
}

// ---- Key items -------------------------------------------------------------

void HotKeyItem::InitHotKey(uint16_t key, uint8_t action) {
  X1 = Y1 = X2 = Y2 = 128;
  HotKey = key;
  ItemId = 0;
  Enabled = 0;
  Action = action;
}

bool HotKeyItem::Selectable() { return false; }

bool HotKeyItem::MatchesKey(uint16_t key) {
  if (!FormItem::MatchesKey(key)) return false;
  EscapeRequested = Action == ActionEscape;
  HelpRequested = Action == ActionHelp;
  return true;
}

uint8_t HotKeyItem::Select(uint16_t, int, int) { return Action; }

void NavKeysItem::InitNavKeys() {
  InitHotKey(0, ActionNone);
  X1 = Y1 = X2 = Y2 = 0;
  FinishKey = KeyF10;
  NextKey = KeyTab;
  PrevKey = KeyShiftTab;
  EscKey = KeyEsc;
}

bool NavKeysItem::MatchesKey(uint16_t key) {
  if (key == EscKey) EscapeRequested = true;
  return key == FinishKey || key == NextKey || key == PrevKey || key == EscKey;
}

uint8_t NavKeysItem::Select(uint16_t key, int, int) {
  key = UpperKey(key);
  if (key == FinishKey) return ActionFinish;
  if (key == NextKey) return ActionNext;
  if (key == PrevKey) return ActionPrevious;
  if (key == EscKey) return ActionEscape;
  return ActionNone;
}

// ---- Form: the list --------------------------------------------------------

void Form::FreeNodes() {
  while (Head) {
    FormNode* next = Head->Next;
    delete Head;
    Head = next;
  }
  Current = nullptr;
}

Form::~Form() { FreeNodes(); }

void Form::InitForm() {
  FreeNodes();
  KeyHook = nullptr;
  LeaveHook = nullptr;
  EnterHook = nullptr;
  HelpHook = nullptr;
  LastId = 0;
}

void Form::AddItem(FormItem* item) {
  if (!item) return;
  FormNode* last = LastNode();
  FormNode* node = new FormNode{item, nullptr, last};
  if (last)
    last->Next = node;
  else
    Head = node;
  if (!Current) Current = node;
}

void Form::SetKeyHook(KeyHookProc proc) { KeyHook = proc; }

FormNode* Form::LastNode() const {
  FormNode* node = Head;
  while (node && node->Next) node = node->Next;
  return node;
}

FormNode* Form::FindById(int16_t id) const {
  for (FormNode* node = Head; node; node = node->Next)
    if (node->Item->ItemId == id) return node;
  return nullptr;
}

FormNode* Form::FindByKey(uint16_t key) const {
  key = UpperKey(key);
  // A disabled field is no key item: its own hot key must not select it
  // without making it current.
  for (FormNode* node = Head; node; node = node->Next)
    if ((node->Item->Enabled || !node->Item->Selectable()) && node->Item->MatchesKey(key))
      return node;
  return nullptr;
}

FormNode* Form::ItemAt(int col, int row) const {
  for (FormNode* node = Head; node; node = node->Next)
    if (node->Item->HitTest(col, row)) return node;
  return nullptr;
}

void Form::RedrawAll() {
  for (FormNode* node = Head; node; node = node->Next) {
    const int state = !node->Item->Enabled ? StateDisabled
                      : node == Current    ? StateEdited
                                           : StateIdle;
    node->Item->Draw(state);
    node->Item->DrawLabel(state);
  }
}

// The next enabled node around the list from Current, Current itself last;
// none when every item is disabled.
FormNode* Form::NextEnabled(bool forwards) const {
  if (!Current) return nullptr;
  FormNode* node = Current;
  do {
    if (forwards)
      node = node->Next ? node->Next : Head;
    else
      node = node->Prev ? node->Prev : LastNode();
    if (node->Item->Enabled) return node;
  } while (node != Current);
  return nullptr;
}

FormNode* Form::FirstSelectable(bool enabled) const {
  for (FormNode* node = Head; node; node = node->Next)
    if (node->Item->Selectable() && (node->Item->Enabled || !enabled)) return node;
  return nullptr;
}

// ---- Form: hooks -----------------------------------------------------------

void Form::PreviewKey(uint16_t&, int&, int&) {}

void Form::CallHelpHook(int16_t id) {
  if (HelpHook)
    HelpHook(id);
  else
    Beep();
}

uint8_t Form::CallKeyHook(uint16_t& key, int& col, int& row, int16_t& id) {
  return KeyHook ? KeyHook(key, col, row, id) : ActionNone;
}

uint8_t Form::CallEnterHook(int16_t& id, int16_t lastId) {
  return EnterHook ? EnterHook(id, lastId) : ActionNone;
}

uint8_t Form::CallLeaveHook(int16_t& id) { return LeaveHook ? LeaveHook(id) : ActionNone; }

// ---- Form: running ---------------------------------------------------------

uint8_t Form::RunForm() {
  EscapeRequested = HelpRequested = false;
  RedrawAll();
  const bool pointerWasShown = Mouse.PointerVisible();
  if (!pointerWasShown) Mouse.ShowPointer();

  // A disabled item is skipped by every move, so the form does not start in
  // one either while an enabled one is there.
  if (Current && !(Current->Item->Selectable() && Current->Item->Enabled)) {
    FormNode* node = FirstSelectable(true);
    if (!node && !Current->Item->Selectable()) node = FirstSelectable(false);
    if (node) Current = node;
  }
  uint8_t action = ActionEscape;
  // With nothing to edit there would be nothing to end the form with: it
  // ends at once as if escaped.
  if (Current && Current->Item->Selectable()) {
    Current->Item->Select(0, 0, 0);
    LastId = Current->Item->ItemId;
    do action = Step();
    while (!EndsForm(action));
    if (action != ActionEscape) Current->Item->Deselect();
  }

  if (!pointerWasShown) Mouse.HidePointer();
  EscapeRequested = HelpRequested = false;
  return action;
}

uint8_t Form::Step() {
  GetKey();
  uint16_t key = LastKey();
  int col = LastCol(), row = LastRow();
  PreviewKey(key, col, row);
  if (key == KeyCloseForm) return ActionEscape;

  const int16_t currentId = Current->Item->ItemId;
  int16_t id = currentId;
  uint8_t action = CallKeyHook(key, col, row, id);
  if (EndsForm(action)) return action;
  if (action == ActionRedraw) RedrawAll();

  FormNode* target = id != currentId ? FindById(id) : FindByKey(key);
  if (!target) {
    const bool click = key == KeyLeftClick || key == KeyLeftDouble;
    if (click) {
      target = ItemAt(col, row);
      if (!target) return ActionNone;
    }
    if (!click || target == Current) {
      action = ApplyAction(Current->Item->ProcessKey(key, col, row), col, row, target);
      if (!IsMove(action)) return action;
    }
  }
  return MoveFocus(target, key, col, row);
}

// Leaves the current item for `target`, passing through key items, until an
// item is entered or something stops the move.
uint8_t Form::MoveFocus(FormNode* target, uint16_t key, int col, int row) {
  // Set once the current item has been deselected and not selected again,
  // so that a move made by a key item leaves it only once.
  bool left = false;
  for (;;) {
    if (EscapeRequested) return ActionEscape;
    if (HelpRequested) {
      CallHelpHook(Current->Item->ItemId);
      HelpRequested = false;
      return ActionNone;
    }
    if (!left) {
      if (!Current->Item->Deselect()) return ActionNone;
      left = true;
      if (Current->Item->Enabled) {
        int16_t id = Current->Item->ItemId;
        const int16_t before = id;
        const uint8_t action = CallLeaveHook(id);
        if (EndsForm(action)) return action;
        if (action == ActionRedraw) RedrawAll();
        if (id != before) target = FindById(id);
      }
    }
    if (!target) return ActionNone;

    uint8_t action;
    FormItem* item = target->Item;
    if (item->Enabled) {
      Current = target;
      int16_t id = item->ItemId;
      const int16_t before = id;
      action = CallEnterHook(id, LastId);
      if (EndsForm(action)) return action;
      if (action == ActionRedraw) RedrawAll();
      if (id != before) {
        // The hook sends the focus on; the item it refused was never entered.
        target = FindById(id);
        continue;
      }
      if (id != 0 && (id != -1 || (key != KeyLeftClick && key != item->HotKey))) LastId = id;
      action = item->Select(key, col, row);
      left = false;
    } else {
      action = item->Select(key, col, row);
    }
    action = ApplyAction(action, col, row, target);
    if (!IsMove(action)) return action;
  }
}

// Carries out what an item answered; for a move, `target` becomes the node to
// go to (a move with nowhere to go does nothing).
uint8_t Form::ApplyAction(uint8_t action, int col, int row, FormNode*& target) {
  switch (action) {
    case ActionRedraw:
      RedrawAll();
      break;
    case ActionMessage: {
      ItemMessage message;
      Current->Item->PrepareMessage(message);
      if (message.Words[0] != 0) SendMessage(Current, message, 0);
      break;
    }
    case ActionHelp:
      CallHelpHook(LastId);
      if (LastId != 0 && LastId != -1 && Current->Item->Deselect())
        if (FormNode* node = FindById(LastId)) Current = node;
      action = Current->Item->Select(0, col, row);
      break;
  }
  if (IsMove(action)) {
    target = NextEnabled(action == ActionNext);
    if (!target) action = ActionNone;
  }
  return action;
}

// Around the list from the node after `from` back to it; a reply goes around
// the same way from the item that gave it, and comes back to the sender.
void Form::SendMessage(FormNode* from, ItemMessage& message, int depth) {
  for (FormNode* node = from->Next ? from->Next : Head; node != from;
       node = node->Next ? node->Next : Head) {
    ItemMessage reply;
    node->Item->ReceiveMessage(message, reply);
    if (reply.Words[0] == 0) continue;
    if (depth < MaxReplyDepth) SendMessage(node, reply, depth + 1);
    from->Item->ReceiveReply(reply);
  }
}

}  // namespace formkit
