// Places on the reader's screen, in the mouse driver's range the reader sets,
// for the tests that drive its pointer from outside (DOSBox under xdotool).
#pragma once

#include <cstdint>

namespace reader_places {

constexpr uint16_t RangeX = 310;
constexpr uint16_t RangeY = 140;
// Between the text area and the buttons: a press there does nothing. DOSBox's
// driver, like a real one, gives only even x positions in mode 13h, so every
// place here has an even x.
constexpr uint16_t NeutralX = 286;
constexpr uint16_t NeutralY = 100;

struct Click {
  uint16_t x, y;
};
constexpr Click FirstSection{60, 54};
constexpr Click FirstArticle{40, 38};
// The back button: on the main menu it ends the reader.
constexpr Click Done{300, 64};

}  // namespace reader_places
