#include "file_names.h"

namespace rletool {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

char Folded(char c) {
  if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
  return c == '/' ? '\\' : c;
}

}  // namespace

// The extension is what follows the last '.' of the last component; a '.' in a
// directory name is not one, nor is the leading '.' of a name such as ".profile".
void MakeOutputName(const char* input, OutputNameText& output) {
  uint16_t length = 0;
  uint16_t componentStart = 0;
  uint16_t dot = 0;
  bool hasDot = false;
  for (; length < TailCapacity && input[length] != 0; ++length) {
    char c = input[length];
    output[length] = c;
    if (IsSeparator(c)) {
      componentStart = uint16_t(length + 1);
      hasDot = false;
    } else if (c == '.' && length > componentStart) {
      dot = length;
      hasDot = true;
    }
  }
  uint16_t end = hasDot ? dot : length;
  const char suffix[] = ".RLE";
  for (uint16_t i = 0; suffix[i] != 0; ++i) output[end + i] = suffix[i];
  output[end + 4] = 0;
}

bool SameFileName(const char* first, const char* second) {
  uint16_t i = 0;
  for (; first[i] != 0 && second[i] != 0; ++i)
    if (Folded(first[i]) != Folded(second[i])) return false;
  return first[i] == second[i];
}

}  // namespace rletool
