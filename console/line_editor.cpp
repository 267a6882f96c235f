// ReadLine: the key loop of a line entry. Each editing code has one small
// handler in a table with its effect on insert mode; every other byte is a
// character of the line.
#include "console/line_editor.h"

#include <array>

#include "console/line_buffer.h"
#include "console/line_echo.h"
#include "console/line_value.h"
#include "console/run_time_error.h"
#include "console/shift_jis.h"

namespace savings {

namespace {

struct Entry {
  explicit Entry(Console& c) : console(c), echo(c) {}

  Console& console;
  LineBuffer line;
  LineEcho echo;
  bool finished = false;
};

void Refuse(Entry& e) { e.console.Beep(); }
void Ignore(Entry&) {}
void Finish(Entry& e) { e.finished = true; }
void DeleteBefore(Entry& e) { e.line.DeleteBefore(); }
void DeleteAt(Entry& e) { e.line.DeleteAt(); }
void Erase(Entry& e) { e.line.Erase(); }
void DeleteToEnd(Entry& e) { e.line.DeleteToEnd(); }
void Left(Entry& e) { e.line.Left(); }
void Right(Entry& e) {
  if (!e.line.Right()) Refuse(e);
}
void Home(Entry& e) { e.line.Home(); }
void End(Entry& e) { e.line.End(); }
void WordLeft(Entry& e) { e.line.WordLeft(); }
void WordRight(Entry& e) { e.line.WordRight(); }
void Tab(Entry& e) {
  if (!e.line.Tab()) Refuse(e);
}
void ToggleLabelLine(Entry& e) { e.console.ToggleLabelLine(); }

// The break leaves the line on the screen with the cursor after it.
[[noreturn]] void Break(Entry& e) {
  e.echo.PlaceCursor(e.line.text().size());
  throw UserBreak{};
}

enum class InsertRule { kKept, kOff, kToggled };

struct EditingKey {
  std::uint8_t code;
  void (*handle)(Entry&);
  InsertRule insert;
};

// By the code a key delivers: a control byte, or the editing code of a
// special key (CTRL with a letter gives the same code as the key it names).
constexpr std::array kEditingKeys{
    EditingKey{0x0D, Finish, InsertRule::kOff},            // RETURN, CTRL+M
    EditingKey{0x08, DeleteBefore, InsertRule::kKept},     // BS, CTRL+H
    EditingKey{0x7F, DeleteAt, InsertRule::kKept},         // DEL
    EditingKey{0x1B, Erase, InsertRule::kOff},             // ESC
    EditingKey{0x15, Erase, InsertRule::kOff},             // CTRL+U
    EditingKey{0x05, DeleteToEnd, InsertRule::kOff},       // CTRL+E
    EditingKey{0x1D, Left, InsertRule::kOff},              // cursor left
    EditingKey{0x1C, Right, InsertRule::kOff},             // cursor right
    EditingKey{0x0B, Home, InsertRule::kOff},              // HOME/CLR, CTRL+K
    EditingKey{0x0E, End, InsertRule::kOff},               // HELP, CTRL+N
    EditingKey{0x02, WordLeft, InsertRule::kOff},          // CTRL+B
    EditingKey{0x06, WordRight, InsertRule::kOff},         // CTRL+F
    EditingKey{0x09, Tab, InsertRule::kKept},              // TAB, CTRL+I
    EditingKey{0x12, Ignore, InsertRule::kToggled},        // INS, CTRL+R
    EditingKey{0x14, ToggleLabelLine, InsertRule::kKept},  // CTRL+T
    EditingKey{0x0A, Ignore, InsertRule::kOff},            // CTRL+J
    EditingKey{0x03, Break, InsertRule::kOff},             // CTRL+C
    EditingKey{0x1E, Refuse, InsertRule::kKept},           // cursor up
    EditingKey{0x1F, Refuse, InsertRule::kKept},           // cursor down
    EditingKey{0x07, Refuse, InsertRule::kKept},           // CTRL+G
    EditingKey{0x0C, Refuse, InsertRule::kKept},           // CTRL+L
};

const EditingKey* FindEditingKey(std::uint8_t code) {
  for (const EditingKey& key : kEditingKeys) {
    if (key.code == code) return &key;
  }
  return nullptr;
}

constexpr EditingKey kRefused{0, Refuse, InsertRule::kKept};
constexpr EditingKey kIgnored{0, Ignore, InsertRule::kKept};

// What a special key does. ROLL UP and ROLL DOWN deliver the codes of CTRL+X
// and CTRL+Y, which as bytes are characters, so they are refused here.
const EditingKey& SpecialKeyAction(SpecialKey special) {
  if (special >= FunctionKey(1) && special <= ShiftFunctionKey(2)) return kIgnored;
  if (special == SpecialKey::kRollUp || special == SpecialKey::kRollDown) return kRefused;
  std::optional<std::uint8_t> code = EditingCode(special);
  const EditingKey* key = code ? FindEditingKey(*code) : nullptr;
  return key ? *key : kRefused;  // SHIFT+F3 to SHIFT+F10 have no code
}

void ApplyInsertRule(LineBuffer& line, InsertRule rule) {
  if (rule == InsertRule::kOff) line.set_insert_mode(false);
  if (rule == InsertRule::kToggled) line.set_insert_mode(!line.insert_mode());
}

void Handle(Entry& e, const EditingKey& key) {
  key.handle(e);
  ApplyInsertRule(e.line, key.insert);
}

void PutCharacter(Entry& e, SjisCode code) {
  if (!e.line.Put(code)) Refuse(e);
}

// The cursor mark shows only while a key is awaited: a block, or the lower
// half of one in insert mode. The end of input ends the entry with error 62.
Key WaitForKey(Entry& e) {
  e.echo.PlaceCursor(e.line.position());
  e.console.set_cursor_mark(e.line.insert_mode() ? CursorMark::kLowerHalf : CursorMark::kBlock);
  std::optional<Key> key = e.console.NextKey();
  e.console.set_cursor_mark(CursorMark::kHidden);
  if (!key) RaiseRunTimeError(62, {0xBE37, 128});
  return *key;
}

// The keyboard's modifier rule, as ReadKey applies it; redirected input is
// bytes only and takes every one.
bool IsFiltered(const Entry& e, const Key& key) {
  return e.console.platform().InputIsConsole() && IsDroppedByModifier(key);
}

// A two-byte character arrives as its lead byte and then its trail byte. A
// lead byte followed by anything else cannot be a character: it is refused
// and the key after it is handled on its own.
void HandleKey(Entry& e, Key key) {
  while (key.IsByte() && IsLeadByte(key.byte())) {
    Key next = WaitForKey(e);
    if (next.IsByte() && IsTrailByte(next.byte())) {
      PutCharacter(e, static_cast<SjisCode>((key.byte() << 8) | next.byte()));
      return;
    }
    Refuse(e);
    key = next;
  }
  if (IsFiltered(e, key)) return;
  if (!key.IsByte()) {
    Handle(e, SpecialKeyAction(key.special()));
  } else if (const EditingKey* editing = FindEditingKey(key.byte())) {
    Handle(e, *editing);
  } else {
    PutCharacter(e, key.byte());
  }
}

}  // namespace

std::string EditLine(Console& console) {
  Entry e(console);
  while (!e.finished) {
    HandleKey(e, WaitForKey(e));
    e.echo.Show(e.line.text());
  }
  e.echo.PlaceCursor(e.line.position());
  console.text().Newline();
  return e.line.text();
}

void AskAgain(Console& console) {
  console.text().Newline();
  console.PutText(ProgramText("再入力してください"), Ending::kNewline);
}

std::string ReadLine(Console& console) {
  for (;;) {
    std::string line = EditLine(console);
    if (std::optional<std::string> value = ValueOfLine(line)) return *value;
    AskAgain(console);
  }
}

}  // namespace savings
