// The reader's six calls reach the platform's kit.
#include <gtest/gtest.h>

#include "kit_binding.h"
#include "kit_machine.h"
#include "pc/pc.h"
#include "reference.h"
#include "test_module.h"

namespace {

using kit_test::KitMachine;

TEST(Binding, SixCallsSetUpPlayStopAndRelease) {
  KitMachine machine;
  // Memory and timer vector are noted before the first call, to prove at the end that KitStop()
  // and KitRelease() put both back.
  uint16_t largest = machine.machine().dosMemory().largestFree();
  pc::FarPointer timer = pc::GetVector(8);
  machine.type("2C");
  KitSetupDialog();
  EXPECT_NE(machine.console().output.find("VMK 1.0 - Velmoor Module Kit\r\n"), std::string::npos);
  EXPECT_NE(machine.console().output.find("Select:2"), std::string::npos);
  KitInitDevice();
  EXPECT_EQ(KitLoadModule(machine.putFile("tombrel.mo5", kit_test::MagazineModule()).c_str()), 0);
  KitStart();
  EXPECT_NE(pc::GetVector(8).offset, timer.offset);
  kit_test::PortLog log(machine.machine().ports());
  // A tenth of a second at 44191 Hz makes 4419.1 writes, hence 4419 with a tolerance of one. The
  // log is attached after KitStart(), so earlier writes do not count.
  machine.machine().advanceBy(kit_test::Second / 10);
  EXPECT_NEAR(double(log.writesTo(0x278).size()), 4419, 1) << "LPT2's DAC at 44191 Hz";
  KitStop();
  EXPECT_EQ(pc::GetVector(8).offset, timer.offset);
  EXPECT_EQ(pc::GetVector(8).segment, timer.segment);
  KitRelease();
  EXPECT_EQ(machine.machine().dosMemory().largestFree(), largest);
}

TEST(Binding, LoadAnswersWithTheDosErrorCode) {
  KitMachine machine;
  machine.type("1C");
  KitSetupDialog();
  KitInitDevice();
  EXPECT_EQ(KitLoadModule(machine.pathOf("tombrel.mo5").c_str()), pc::dos::FileNotFound);
  kit_test::ModulePlan six = kit_test::SongPlan();
  six.mark = "6CHN";
  six.channels = 6;
  // The file exists this time, so the error is about its contents and differs from the one for a
  // missing file.
  EXPECT_EQ(KitLoadModule(machine.putFile("six.mod", kit_test::WriteModule(six)).c_str()), 0x0B);
  // The reader ignores the load's result, so these calls must also come through with no module
  // loaded.
  KitStart();
  KitStop();
  KitRelease();
}

}  // namespace
