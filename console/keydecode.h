#pragma once
// Terminal input decoder: turns the bytes a terminal sends (UTF-8 text, control bytes, CSI and
// SS3 sequences of xterm, VTE, rxvt, tmux and the Linux console, the kitty keyboard protocol,
// xterm SGR and X10 mouse reports, focus reports, the kitty flags reply, bracketed paste) into
// events shaped like the window messages the key rules expect: a key press gives a KeyDown (when
// the key has a virtual-key number) and, when it types something, a Char; kitty release reports
// give KeyUp; text pasted between the markers ESC [200~ and ESC [201~ comes whole as one Paste.
//
// A lone ESC cannot be told from the start of a sequence by the bytes alone: the decoder keeps
// incomplete input, HasPending() tells the caller so, and when no further byte came within a
// short time the caller calls FlushPending(), which decodes what is kept as typed keys.
#include <string>
#include <string_view>
#include <vector>

#include "console/key_codes.h"

namespace console {

struct TInputEvent {
  enum class TType { KeyDown, KeyUp, Char, Mouse, FocusIn, FocusOut, KeyboardFlags, Paste };
  enum class TButton { None, Left, Middle, Right, WheelUp, WheelDown };

  TType Type = TType::KeyDown;
  // KeyDown / KeyUp: the Windows virtual-key number (vk:: values; letters and digits are their
  // ASCII upper-case codes; 0x10 Shift, 0x11 Ctrl, 0x12 Alt as keys of their own); 0 for a key
  // without one here (punctuation and other characters: they come as Char only).
  int VirtualKey = 0;
  // KeyDown / KeyUp / Char / Mouse: the modifiers held.
  TKeyModifiers Modifiers;
  // Char: the Windows-1252 byte typed ('?' for a character the code page lacks). Control
  // combinations come as their control codes (Ctrl+A gives 1), Enter as 13, Backspace as 8.
  unsigned char Character = 0;
  // Mouse: which button (wheel up = away from the user), pressed or released, whether this is
  // only a movement with the button held, and the 1-based cell.
  TButton Button = TButton::None;
  bool Pressed = false;
  bool Motion = false;
  int Column = 0, Row = 0;
  // KeyboardFlags: the terminal's answer to the kitty keyboard query "CSI ? u" (the flags in
  // force; any answer means the terminal speaks the protocol, bit 2 means releases are reported).
  int Flags = 0;
  // Paste: the pasted text in Windows-1252 ('?' for a character the code page lacks), line ends
  // and other control characters as they came.
  std::string Text;

  bool operator==(const TInputEvent&) const = default;
};

class TKeyDecoder {
 public:
  // Decodes bytes and appends every complete event to events; an incomplete sequence at the end
  // is kept for the next call.
  void Feed(std::string_view bytes, std::vector<TInputEvent>& events);
  // True while incomplete input is kept, a paste has not ended or a control string is open (the
  // caller then starts its short ESC timeout).
  bool HasPending() const { return !pending_.empty() || pasting_ || in_control_string_; }
  // The timeout passed: decodes what is kept as typed keys (a lone ESC is the Esc key, ESC and
  // one byte are Alt with that key, a partial UTF-8 character is '?'); a paste whose end marker
  // has not come is given as pasted so far, and what follows is read as keys again.
  void FlushPending(std::vector<TInputEvent>& events);

 private:
  // Decodes the event at the start of input: its length, 0 when more bytes are needed.
  std::size_t DecodeNext(std::string_view input, bool at_end, std::vector<TInputEvent>& events);
  // Inside a paste: takes text up to the end marker (or, when not at_end, up to bytes that could
  // begin it) and gives the Paste once the marker is reached.
  std::size_t TakePasted(std::string_view input, bool at_end, std::vector<TInputEvent>& events);
  void EndPaste(std::vector<TInputEvent>& events);

  std::string pending_;
  bool pasting_ = false;
  std::string pasted_;  // UTF-8, as the terminal sent it
  bool in_control_string_ = false;  // inside a string ended by BEL or ESC \, its start dropped
};

}  // namespace console
