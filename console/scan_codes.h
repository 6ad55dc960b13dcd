// The BIOS scan codes of the enhanced (101/102-key) keyboard, by name: the
// second byte of each (character, scan code) pair the keyboard buffer holds,
// and what ReadKeyCode returns after the 0 of an extended key. Every key
// code the programs use is derived from these (formkit: 256 + scan code;
// prism: minus the scan code, or scan code + 128; enlist's menu reads them
// as they are).
//
// A modified cursor-pad key or function key has a scan code of its own:
// Ctrl+Left is CtrlLeft, not Left with a flag. Shift with a cursor-pad key
// gives the plain code while the Shift flag is set.
#pragma once

#include <cstdint>

namespace console::scan {

// The key with scan code 0, which no key of the keyboard sends: a typed
// character that code page 437 lacks (character 0 with it).
constexpr uint8_t None = 0x00;

constexpr uint8_t Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Space = 0x39;
// Ctrl+Tab and Alt+Tab; Shift+Tab is Tab with character 0.
constexpr uint8_t CtrlTab = 0x94, AltTab = 0xA5;

// The first key of each row of the typewriter keys on a US layout, the keys
// of a row numbered on from it: "1" to "=", "q" to "]", "a" to "`", "\" to
// "/". Alt with "1" to "=" (DigitRowFirst to DigitRowLast) gives
// AltDigitOffset more.
constexpr uint8_t DigitRowFirst = 0x02, DigitRowLast = 0x0D, QRowFirst = 0x10, ARowFirst = 0x1E,
                  ZRowFirst = 0x2B;
constexpr uint8_t AltDigitOffset = 0x76;

// Letter keys (Alt+letter delivers its letter key's scan code with
// character 0).
constexpr uint8_t Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14, Y = 0x15, U = 0x16,
                  I = 0x17, O = 0x18, P = 0x19;
constexpr uint8_t A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23, J = 0x24,
                  K = 0x25, L = 0x26;
constexpr uint8_t Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32;

// Function keys: F1-F10 and each modifier's block of ten are consecutive.
constexpr uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41,
                  F8 = 0x42, F9 = 0x43, F10 = 0x44, F11 = 0x85, F12 = 0x86;
constexpr uint8_t ShiftF1 = 0x54, CtrlF1 = 0x5E, AltF1 = 0x68;  // to ShiftF10 0x5D ...
constexpr uint8_t ShiftF11 = 0x87, ShiftF12 = 0x88, CtrlF11 = 0x89, CtrlF12 = 0x8A,
                  AltF11 = 0x8B, AltF12 = 0x8C;

// The cursor pad, plain (and with Shift), with Ctrl and with Alt.
constexpr uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F,
                  Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
constexpr uint8_t CtrlHome = 0x77, CtrlUp = 0x8D, CtrlPgUp = 0x84, CtrlLeft = 0x73,
                  CtrlRight = 0x74, CtrlEnd = 0x75, CtrlDown = 0x91, CtrlPgDn = 0x76,
                  CtrlIns = 0x92, CtrlDel = 0x93;
constexpr uint8_t AltHome = 0x97, AltUp = 0x98, AltPgUp = 0x99, AltLeft = 0x9B, AltRight = 0x9D,
                  AltEnd = 0x9F, AltDown = 0xA0, AltPgDn = 0xA1, AltIns = 0xA2, AltDel = 0xA3;

}  // namespace console::scan
