// Ticks, rows and positions: when the song reads its cells and where it goes.
#include "mixer.h"
#include "pitch.h"
#include "player.h"

namespace vmk {

namespace {

constexpr uint8_t NoteDelay = 0xD;
constexpr uint8_t ExtendedCommand = 0xE;
constexpr uint8_t TonePortamento = 0x3;
constexpr uint8_t TonePortamentoVolumeSlide = 0x5;
constexpr uint8_t SampleOffset = 0x9;
constexpr uint8_t SetFinetune = 0x5;
constexpr uint8_t MaxVolume = 64;

uint8_t High(uint8_t param) { return uint8_t(param >> 4); }
uint8_t Low(uint8_t param) { return uint8_t(param & 0x0F); }

// A delay of 0 does not count, so a cell with ED0 is taken at once like a plain note.
bool DelaysNote(const Cell& cell) {
  return cell.effect == ExtendedCommand && High(cell.param) == NoteDelay && Low(cell.param) != 0;
}

void ReadRow(Player& player) {
  for (uint8_t i = 0; i < SongChannels; ++i) {
    Channel& channel = player.channels[i];
    Cell cell = ReadCell(*player.song, player.order, player.row, i);
    if (DelaysNote(cell)) {
      // The whole cell waits for its tick.
      channel.delayedCell = cell;
      // Only the effect and its parameter change now; sample, period and volume stay, so the old
      // note sounds on.
      channel.effect = cell.effect;
      channel.param = cell.param;
      continue;
    }
    TakeCell(player, i, cell);
  }
}

// A requested jump wins over the plain step and is used up here. Otherwise row 63 leads to row 0
// of the next position.
void AdvanceRow(Player& player) {
  if (player.positionSet) {
    player.positionSet = false;
    player.order = player.nextOrder;
    player.row = player.nextRow;
  } else if (++player.row == PatternRows) {
    player.row = 0;
    ++player.order;
  }
  // Covers both ways of moving: with length 10, order 10 becomes the restart position, while the
  // row stays as set above.
  if (player.order >= player.song->length) player.order = player.song->restart;
}

// A tick lasts 2.5 / tempo seconds, cut to whole frames as libopenmpt cuts
// it, so that both keep the same time.
void StartTickFrames(Player& player) {
  // At 44191 Hz and tempo 125 this is 220955 / 250, cut to 883 frames. The tempo must not be 0.
  player.framesLeftInTick = uint16_t(player.rateHz * 5 / (2 * player.tempo));
}

void UpdateVoices(Player& player) {
  for (uint8_t i = 0; i < SongChannels; ++i) {
    Channel& channel = player.channels[i];
    Voice& voice = player.voices[i];
    int16_t volume = int16_t(channel.volume + channel.volumeShift);
    // Volume 60 with a shift of 10 is heard as 64, which gives a gain of 128 in stereo and 64 in
    // mono.
    uint8_t heard = uint8_t(volume < 0 ? 0 : volume > MaxVolume ? MaxVolume : volume);
    // Levels are even in stereo, so half of them is exact in mono.
    voice.gain = uint8_t(player.mono ? heard : 2 * heard);
    int32_t period = int32_t(channel.period) + channel.periodShift;
    // A step of 0 holds the voice at its place, before the first note or when the shift takes the
    // period out of 16 bits.
    voice.step = channel.period == 0 || period <= 0 || period > 0xFFFF
                     ? 0
                     : StepFor(player.stepConstant, uint16_t(period), channel.semitones);
  }
}

// A new tempo counts from the tick after the one that reads it.
void PlayTick(Player& player) {
  StartTickFrames(player);
  // Shifts last one tick, so they are cleared before the effects run; otherwise an ended effect
  // would go on sounding.
  for (Channel& channel : player.channels) {
    channel.periodShift = 0;
    channel.semitones = 0;
    channel.volumeShift = 0;
  }
  // A repeated row reads no cells, so its notes do not start again; even its tick 0 runs the tick
  // effects.
  if (player.tick == 0 && !player.repeatingRow) {
    ReadRow(player);
  } else {
    for (uint8_t i = 0; i < SongChannels; ++i) RunTickEffect(player, player.channels[i], i);
  }
  UpdateVoices(player);
  if (++player.tick < player.speed) return;
  player.tick = 0;
  // With a pattern delay of 2 the row plays three times, and a requested jump waits until the last
  // of them is over.
  player.repeatingRow = player.patternDelay != 0;
  if (player.repeatingRow) {
    --player.patternDelay;
    return;
  }
  AdvanceRow(player);
}

}  // namespace

void StartPlayer(Player& player, const Song& song, uint32_t rateHz, bool mono) {
  // The reset leaves no frames in the tick, so the first tick is due at once and reads the first
  // row. The player keeps only a pointer, so the song must outlive it.
  player = Player{};
  player.song = &song;
  player.rateHz = rateHz;
  player.mono = mono;
  player.stepConstant = StepConstant(rateHz);
}

// Sets only where the voice reads; its step and gain follow from UpdateVoices.
void TriggerNote(Player& player, uint8_t index, uint32_t offset) {
  Channel& channel = player.channels[index];
  Voice& voice = player.voices[index];
  if (channel.sample == 0) return;
  const SongSample& sample = player.song->samples[channel.sample - 1];
  voice.segment = sample.segment;
  voice.end = sample.length;
  voice.loopLength = sample.loopLength;
  voice.fraction = 0;
  voice.position = offset;
  // An offset past the end plays the loop, or nothing.
  if (offset >= sample.length) {
    voice.position = sample.loopStart;
    if (!sample.loopLength) voice.segment = 0;
  }
  // A waveform number of 4 or more lets the wave run on across notes.
  if (channel.vibratoWave < 4) channel.vibratoPos = 0;
  if (channel.tremoloWave < 4) channel.tremoloPos = 0;
}

// The order matters: the sample brings its finetune, E5x may replace it, and only then is the note
// tuned. A sample without a note changes volume and finetune but starts nothing.
void TakeCell(Player& player, uint8_t index, const Cell& cell) {
  Channel& channel = player.channels[index];
  channel.effect = cell.effect;
  channel.param = cell.param;
  if (cell.sample) {
    channel.sample = cell.sample;
    channel.volume = player.song->samples[cell.sample - 1].volume;
    channel.finetune = player.song->samples[cell.sample - 1].finetune;
  }
  if (cell.effect == ExtendedCommand && High(cell.param) == SetFinetune) channel.finetune = Low(cell.param);
  if (cell.period) {
    if (cell.effect == TonePortamento || cell.effect == TonePortamentoVolumeSlide) {
      // The note becomes only the target of the slide; the voice plays on in its sample.
      channel.portaTarget = NotePeriod(cell.period, channel.finetune);
    } else {
      channel.period = NotePeriod(cell.period, channel.finetune);
      // Parameter 0 reuses the last offset; 0x12 starts 0x1200, or 4608, bytes in.
      if (cell.effect == SampleOffset && cell.param) channel.offsetMemory = cell.param;
      TriggerNote(player, index, cell.effect == SampleOffset ? uint32_t(channel.offsetMemory) << 8 : 0);
    }
  }
  StartRowEffect(player, channel, index);
}

// Channels 0 and 3 play on the left, 1 and 2 on the right, as on the Amiga;
// in mono all four go to the left. The halves are the two sides.
uint16_t MixHalfUntilTick(Player& player, StereoSample* out, uint16_t frames, Half half) {
  // The first half cuts the count to the tick's end. The second must get the count returned here,
  // since it takes its frames off the tick without a test.
  if (half == Half::First) {
    uint16_t piece = frames < player.framesLeftInTick ? frames : player.framesLeftInTick;
    if (piece) MixSide(player.voices[0], player.voices[3], out, piece, Side::Left, true);
    return piece;
  }
  // In mono the second pair is added to what the first put in the left side, so the halves must
  // run in this order.
  if (player.mono) MixSide(player.voices[1], player.voices[2], out, frames, Side::Left, false);
  else MixSide(player.voices[1], player.voices[2], out, frames, Side::Right, true);
  player.framesLeftInTick = uint16_t(player.framesLeftInTick - frames);
  return frames;
}

bool PlayDueTick(Player& player) {
  if (player.framesLeftInTick) return false;
  PlayTick(player);
  player.levelsToMake = true;
  return true;
}

// Makes at most one table a call, the first pair's before the second's, so the caller can spread
// the work by calling until it returns false.
bool PrepareVoices(Player& player) {
  if (!player.levelsToMake) return false;
  player.levelsToMake =
      PrepareLevels(player.voices[0], player.voices[3]) || PrepareLevels(player.voices[1], player.voices[2]);
  return player.levelsToMake;
}

// PrepareVoices is not called here; MixSide makes missing level tables while mixing.
void RenderFrames(Player& player, StereoSample* out, uint16_t frames) {
  MixWithWork(
      out, frames,
      [&](StereoSample* to, uint16_t most) {
        return MixUntilWork(
            [&](StereoSample* at, uint16_t count, Half half) { return MixHalfUntilTick(player, at, count, half); }, to,
            most);
      },
      [&] { return PlayDueTick(player); });
}

}  // namespace vmk
