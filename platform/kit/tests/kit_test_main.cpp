// The kit's tests run once per mixer: --kit-mixer=own (the default) or
// --kit-mixer=libopenmpt chooses the one every kit of the run mixes with,
// the program's own kit behind pc/kit.h among them.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

#include "kit/pc_kit.h"
#include "kit_session.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  constexpr const char* Flag = "--kit-mixer=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], Flag, std::strlen(Flag)) != 0) continue;
    auto mixer = vmk::MixerNamed(argv[i] + std::strlen(Flag));
    if (!mixer) {
      std::cerr << argv[i] << ": the mixers are own and libopenmpt\n";
      return 2;
    }
    kit_test::ChooseMixer(**mixer);
  }
  vmk::SelectMixer(kit_test::ChosenMixer());
  return RUN_ALL_TESTS();
}
