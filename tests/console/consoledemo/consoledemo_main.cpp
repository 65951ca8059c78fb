// Shows coloured text, then echoes the codes of every key until 'q' (or the end of input).
// With "magnify" it also draws the magnifier band over the top rows.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/magnifier.h"

using namespace console;

int main(int argc, char** argv) {
  bool magnify = argc > 1 && std::string(argv[1]) == "magnify";
  ClearScreen();
  MoveCursor(1, 5);
  ConsoleWrite("Texto branco\r\n");
  SetForeground(14);
  SetBackground(1);
  ConsoleWrite("Amarelo no azul");
  SetForeground(15);
  SetBackground(0);
  ConsoleWrite("\r\nA\xe7\xe3o \x80 fim\r\n");
  if (magnify) {
    SetMagnifierColors(14, 6, 3);
    StartMagnifier(1, 4);
    ShowMagnifierLine("Abc", 3);
  }
  for (;;) {
    ConsoleWrite("Tecle: ");
    std::string line = "codes:";
    unsigned char key = GetKey();
    line += " " + std::to_string(key);
    if (key == 0) line += " " + std::to_string(GetKey());
    ConsoleWrite(line + "\r\n");
    if (key == 'q' || key == 27) break;
    if (key == 'r') RepaintConsole();
  }
  CloseConsole(0);
}
