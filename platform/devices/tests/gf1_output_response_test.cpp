// The way from the card's rate to the machine's: a voice plays one loop of a
// sine sample, a whole number of cycles long, one byte a card frame. Both the
// card's own frames and the output then repeat exactly, every loop and every
// 1600 output frames, so each tone and image falls on a frequency bin of its
// own: the output's level of the tone against the card's, and the strongest
// output above half the card's rate (where the card has no sound, only the
// images of its tone can be) against the tone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "gf1_test_card.h"

namespace gf1test {
namespace {

constexpr size_t OutputPeriod = 1600;  // 1/30 s
constexpr double BinHz = 30.0;

// The amplitude of the component `bin` cycles a period long in the left
// channel of `period` stereo frames.
double BinLevel(const std::vector<int32_t>& stereo, size_t period, size_t bin) {
  std::complex<double> sum = 0;
  for (size_t n = 0; n < period; ++n)
    sum += double(stereo[2 * n]) * std::polar(1.0, -2 * std::numbers::pi * double(bin * n % period) / double(period));
  return 2 * std::abs(sum) / double(period);
}

double Decibels(double ratio) { return 20 * std::log10(ratio); }

struct ResponseCase {
  uint8_t activeVoicesRegister;
  uint32_t cardRateHz;  // 617400 / voices, a whole number of 30 Hz steps
  uint32_t toneHz;
};

// A card at the case's rate, after a first stretch at another rate, playing
// the tone full left at gain 1/2.
void PlayTone(TestCard& card, const ResponseCase& c) {
  const uint32_t loopBytes = c.cardRateHz / 30;
  const uint32_t cycles = c.toneHz / 30;
  for (uint32_t i = 0; i <= loopBytes; ++i)
    card.poke(i, int8_t(std::lround(100 * std::sin(2 * std::numbers::pi * double(i * cycles % loopBytes) /
                                                     double(loopBytes)))));
  card.powerUp(c.activeVoicesRegister == 0xD3 ? 0xCD : 0xD3);
  card.play(0, 0, loopBytes, 0x08, 1024, 0xF000, 0);
  card.render(500);
  card.write8(0x0E, c.activeVoicesRegister);
}

class Gf1OutputResponse : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(Gf1OutputResponse, ToneKeepsItsLevelAndItsImagesStayDown) {
  const ResponseCase& c = GetParam();
  const size_t toneBin = c.toneHz / 30;
  TestCard card;
  PlayTone(card, c);
  std::vector<int32_t> cardFrames(2 * (c.cardRateHz / 30));
  card.card.renderCardFrames(cardFrames.data(), cardFrames.size() / 2);
  const double cardLevel = BinLevel(cardFrames, cardFrames.size() / 2, toneBin);
  ASSERT_GT(cardLevel, 10000);

  TestCard heard;
  PlayTone(heard, c);
  heard.render(SettleFrames);
  // In blocks of uneven lengths, as timer calls come.
  std::vector<int32_t> output;
  const size_t blocks[] = {48, 1, 7, 480, 13, 2, 49};
  for (size_t block = 0; output.size() < 2 * OutputPeriod; ++block) {
    std::vector<int32_t> part = heard.render(std::min(blocks[block % 7], OutputPeriod - output.size() / 2));
    output.insert(output.end(), part.begin(), part.end());
  }
  const double toneLevel = BinLevel(output, OutputPeriod, toneBin);
  EXPECT_NEAR(Decibels(toneLevel / cardLevel), 0.0, 0.5);

  double strongestImage = 0;
  const size_t firstEmptyBin = size_t(std::ceil(c.cardRateHz / 2 / BinHz));
  for (size_t bin = firstEmptyBin; bin <= OutputPeriod / 2; ++bin)
    strongestImage = std::max(strongestImage, BinLevel(output, OutputPeriod, bin));
  EXPECT_LT(Decibels(strongestImage / toneLevel), -60.0);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, Gf1OutputResponse,
    ::testing::Values(ResponseCase{0xD3, 30870, 990}, ResponseCase{0xD3, 30870, 4020},
                      ResponseCase{0xD3, 30870, 8010}, ResponseCase{0xD3, 30870, 10020},
                      ResponseCase{0xD3, 30870, 11010}, ResponseCase{0xD3, 30870, 12000},
                      ResponseCase{0xCD, 44100, 12000}, ResponseCase{0xCD, 44100, 18000},  // 14 voices
                      ResponseCase{0xDB, 22050, 990}, ResponseCase{0xDB, 22050, 8010}),    // 28 voices
    [](const ::testing::TestParamInfo<ResponseCase>& info) {
      return std::to_string(info.param.cardRateHz) + "Hz_" + std::to_string(info.param.toneHz) + "Hz";
    });

}  // namespace
}  // namespace gf1test
