#include "effects.h"

#include "gus_player.h"
#include "period_tables.h"

namespace gus {

const uint8_t VibratoTable[32] = {0,   25,  50,  74,  98,  120, 142, 162, 180, 197, 212,
                                  225, 236, 244, 250, 254, 255, 254, 250, 244, 236, 225,
                                  212, 197, 180, 162, 142, 120, 98,  74,  50,  25};

namespace {

using Action = void (*)(GusPlayer&, ChannelRecord&, uint8_t);

constexpr uint16_t MaxVolume = 63;
constexpr uint8_t FirstTempo = 32;  // Fxx below this is a speed
constexpr uint8_t LastBreakParam = 0x63;
constexpr uint16_t LastRow = 63;

uint8_t High(uint8_t param) { return uint8_t(param >> 4); }
uint8_t Low(uint8_t param) { return uint8_t(param & 0x0F); }

void Sound(GusPlayer& player, ChannelRecord& channel, uint16_t period) {
  channel.frequency = player.card.FrequencyTable[period];
}

// `period` - amount, but never above the pitch the sample's row allows.
uint16_t RaisePitch(const ChannelRecord& channel, uint16_t amount) {
  uint16_t limit = UpperPitchLimit(channel.finetune);
  if (amount > channel.period || channel.period - amount < limit) return limit;
  return uint16_t(channel.period - amount);
}

uint16_t LowerPitch(const ChannelRecord& channel, uint16_t amount) {
  uint16_t limit = LowerPitchLimit(channel.finetune);
  uint16_t period = uint16_t(channel.period + amount);
  return period > limit ? limit : period;
}

uint16_t ClampVolume(int16_t volume) {
  if (volume < 0) return 0;
  return volume > int16_t(MaxVolume) ? MaxVolume : uint16_t(volume);
}

// Both nibbles count at once: + x - y.
void SlideVolumeBoth(ChannelRecord& channel, uint8_t param) {
  channel.volume = ClampVolume(int16_t(channel.volume + High(param) - Low(param)));
}

void SlideTowardsTarget(GusPlayer& player, ChannelRecord& channel, uint16_t speed) {
  uint16_t target = channel.portaTarget;
  if (channel.period < target) {
    uint16_t period = uint16_t(channel.period + speed);
    channel.period = period > target ? target : period;
  } else if (channel.period > target) {
    bool overshoots = speed > channel.period || channel.period - speed < target;
    channel.period = overshoots ? target : uint16_t(channel.period - speed);
  }
  Sound(player, channel, channel.period);
}

// Sounds `period` shifted by the vibrato's position; `period` itself stays.
void Vibrate(GusPlayer& player, ChannelRecord& channel, uint8_t speed, uint8_t depth) {
  channel.vibratoPos = uint8_t(channel.vibratoPos + speed * 4);
  uint16_t delta = uint16_t(VibratoTable[(channel.vibratoPos / 4) % 32] * depth / 128);
  uint16_t period = channel.vibratoPos < 128 ? uint16_t(channel.period - delta)
                                             : uint16_t(channel.period + delta);
  uint16_t upper = UpperPitchLimit(channel.finetune);
  uint16_t lower = LowerPitchLimit(channel.finetune);
  if (period < upper) period = upper;
  if (period > lower) period = lower;
  Sound(player, channel, period);
}

// True on effect tick x of the row (or of the last retrigger).
bool OnTick(const ChannelRecord& channel, uint8_t x) { return channel.tickInRow == x; }

// ---- Row-start actions

void ArpeggioStart(GusPlayer&, ChannelRecord& channel, uint8_t param) {
  const auto& row = PeriodTable[channel.finetune];
  uint16_t note = NoteOfPeriod(channel.period);
  auto above = [&](uint8_t semitones) {
    uint16_t shifted = uint16_t(note + semitones);
    return row[shifted > NoteCount - 1 ? NoteCount - 1 : shifted];
  };
  channel.arpPeriods[0] = row[note];
  channel.arpPeriods[1] = above(High(param));
  channel.arpPeriods[2] = above(Low(param));
}

void TonePortamentoStart(GusPlayer&, ChannelRecord& channel, uint8_t param) {
  if (param == 0) param = channel.portaSpeed;
  channel.portaSpeed = param;
  channel.effectParam = param;
}

// Depth and speed are remembered each on its own; 0 keeps the old one.
void VibratoStart(GusPlayer&, ChannelRecord& channel, uint8_t param) {
  uint8_t depth = Low(param) ? Low(param) : channel.vibratoDepth;
  uint8_t speed = High(param) ? High(param) : High(channel.vibratoSpeed);
  channel.vibratoDepth = depth;
  channel.vibratoSpeed = uint8_t(speed << 4);
  channel.effectParam = uint8_t(speed << 4 | depth);
}

// An offset needs a sample to point into: without one, none is taken.
void SampleOffsetStart(GusPlayer&, ChannelRecord& channel, uint8_t param) {
  uint16_t offset = uint16_t(param << 8);
  if (channel.sampleEnd == 0) offset = 0;
  else if (offset >= channel.sampleEnd) offset = uint16_t(channel.sampleEnd - 1);
  channel.sampleOffset = offset;
}

void PositionJumpStart(GusPlayer& player, ChannelRecord&, uint8_t param) {
  player.OrderPosition = param;
  player.RowIndex = LastRow;
}

void SetVolumeStart(GusPlayer&, ChannelRecord& channel, uint8_t param) {
  channel.volume = param > MaxVolume ? MaxVolume : param;
}

// The parameter reads as two decimal digits. Digits A..F in the low nibble
// could name rows 64 and 65; those start at the last row instead.
void PatternBreakStart(GusPlayer& player, ChannelRecord&, uint8_t param) {
  uint8_t value = param > LastBreakParam ? LastBreakParam : param;
  uint16_t row = uint16_t(High(value) * 10 + Low(value));
  player.BreakRow = row > LastRow ? LastRow : row;
  player.RowIndex = LastRow;
}

// The tempo counts whole ticks a second: 2 x tempo / 5.
void SetSpeedStart(GusPlayer& player, ChannelRecord&, uint8_t param) {
  if (param == 0) return;
  if (param < FirstTempo) {
    player.Speed = param;
    player.TickCountdown = param;
    return;
  }
  player.TickStep = TickStepForRate(uint16_t(param * 2 / 5));
}

// Portamento up on every tick (1xx) and fine portamento up once (E1x).
void SlidePitchUp(GusPlayer& player, ChannelRecord& channel, uint8_t amount) {
  channel.period = RaisePitch(channel, amount);
  Sound(player, channel, channel.period);
}

void SlidePitchDown(GusPlayer& player, ChannelRecord& channel, uint8_t amount) {
  channel.period = LowerPitch(channel, amount);
  Sound(player, channel, channel.period);
}

void FineVolumeUpStart(GusPlayer&, ChannelRecord& channel, uint8_t x) {
  channel.volume = ClampVolume(int16_t(channel.volume + x));
}

void FineVolumeDownStart(GusPlayer&, ChannelRecord& channel, uint8_t x) {
  channel.volume = ClampVolume(int16_t(channel.volume - x));
}

// ---- Tick actions

void ArpeggioTick(GusPlayer& player, ChannelRecord& channel, uint8_t) {
  Sound(player, channel, channel.arpPeriods[channel.arpStep]);
}

void TonePortamentoTick(GusPlayer& player, ChannelRecord& channel, uint8_t param) {
  SlideTowardsTarget(player, channel, param);
}

void VibratoTick(GusPlayer& player, ChannelRecord& channel, uint8_t param) {
  Vibrate(player, channel, High(param), Low(param));
}

void TonePortamentoVolumeSlideTick(GusPlayer& player, ChannelRecord& channel, uint8_t param) {
  SlideVolumeBoth(channel, param);
  SlideTowardsTarget(player, channel, channel.portaSpeed);
}

void VibratoVolumeSlideTick(GusPlayer& player, ChannelRecord& channel, uint8_t param) {
  SlideVolumeBoth(channel, param);
  Vibrate(player, channel, High(channel.vibratoSpeed), channel.vibratoDepth);
}

// x wins when both nibbles are set.
void VolumeSlideTick(GusPlayer&, ChannelRecord& channel, uint8_t param) {
  int16_t change = High(param) ? int16_t(High(param)) : int16_t(-Low(param));
  channel.volume = ClampVolume(int16_t(channel.volume + change));
}

void RetriggerTick(GusPlayer&, ChannelRecord& channel, uint8_t x) {
  if (!OnTick(channel, x)) return;
  channel.tickInRow = 0;
  channel.trigger = TriggerNote;
}

void NoteCutTick(GusPlayer&, ChannelRecord& channel, uint8_t x) {
  if (!OnTick(channel, x)) return;
  channel.period = 0;
  channel.frequency = 0;
}

void NoteDelayTick(GusPlayer& player, ChannelRecord& channel, uint8_t x) {
  if (!OnTick(channel, x)) return;
  channel.trigger = TriggerNote;
  channel.vibratoPos = 0;
  channel.period = channel.portaTarget;
  Sound(player, channel, channel.period);
}

// One entry per command 0..F (and E0..EF); commands that are not carried out
// (7 tremolo, 8, E0, E3..E8, EE, EF) have none.
constexpr Action RowStartActions[16] = {
    /* 0 */ ArpeggioStart,  /* 1 */ nullptr,           /* 2 */ nullptr,
    /* 3 */ TonePortamentoStart, /* 4 */ VibratoStart, /* 5 */ nullptr,
    /* 6 */ nullptr,        /* 7 */ nullptr,           /* 8 */ nullptr,
    /* 9 */ SampleOffsetStart, /* A */ nullptr,        /* B */ PositionJumpStart,
    /* C */ SetVolumeStart, /* D */ PatternBreakStart, /* E */ nullptr,
    /* F */ SetSpeedStart};

constexpr Action RowStartExtendedActions[16] = {
    /* E0 */ nullptr, /* E1 */ SlidePitchUp, /* E2 */ SlidePitchDown, /* E3 */ nullptr,
    /* E4 */ nullptr, /* E5 */ nullptr,      /* E6 */ nullptr,        /* E7 */ nullptr,
    /* E8 */ nullptr, /* E9 */ nullptr,      /* EA */ FineVolumeUpStart,
    /* EB */ FineVolumeDownStart, /* EC */ nullptr, /* ED */ nullptr, /* EE */ nullptr,
    /* EF */ nullptr};

constexpr Action TickActions[16] = {
    /* 0 */ ArpeggioTick,       /* 1 */ SlidePitchUp, /* 2 */ SlidePitchDown,
    /* 3 */ TonePortamentoTick, /* 4 */ VibratoTick,  /* 5 */ TonePortamentoVolumeSlideTick,
    /* 6 */ VibratoVolumeSlideTick, /* 7 */ nullptr,  /* 8 */ nullptr,
    /* 9 */ nullptr,            /* A */ VolumeSlideTick, /* B */ nullptr,
    /* C */ nullptr,            /* D */ nullptr,      /* E */ nullptr,
    /* F */ nullptr};

constexpr Action TickExtendedActions[16] = {
    /* E0 */ nullptr, /* E1 */ nullptr,       /* E2 */ nullptr,     /* E3 */ nullptr,
    /* E4 */ nullptr, /* E5 */ nullptr,       /* E6 */ nullptr,     /* E7 */ nullptr,
    /* E8 */ nullptr, /* E9 */ RetriggerTick, /* EA */ nullptr,     /* EB */ nullptr,
    /* EC */ NoteCutTick, /* ED */ NoteDelayTick, /* EE */ nullptr, /* EF */ nullptr};

constexpr uint8_t ExtendedCommand = 14;

void Dispatch(const Action (&plain)[16], const Action (&extended)[16], GusPlayer& player,
              ChannelRecord& channel, uint8_t command, uint8_t param) {
  Action action = command == ExtendedCommand ? extended[High(param)] : plain[command & 0x0F];
  if (command == ExtendedCommand) param = Low(param);
  if (action) action(player, channel, param);
}

}  // namespace

void RunRowStartAction(GusPlayer& player, ChannelRecord& channel, uint8_t command, uint8_t param) {
  Dispatch(RowStartActions, RowStartExtendedActions, player, channel, command, param);
}

void RunTickAction(GusPlayer& player, ChannelRecord& channel) {
  Dispatch(TickActions, TickExtendedActions, player, channel, channel.effect, channel.effectParam);
}

// A 32-bit quotient in two halves, so that no 64-bit division is needed:
// first 65536 x rate / 1000, then the remainder's share of the next 16 bits.
uint32_t TickStepForRate(uint16_t ticksPerSecond) {
  constexpr uint32_t CallsPerSecond = 1000;
  uint32_t scaled = uint32_t(ticksPerSecond) << 16;
  uint32_t high = scaled / CallsPerSecond;
  uint32_t low = ((scaled % CallsPerSecond) << 16) / CallsPerSecond;
  return high << 16 | low;
}

}  // namespace gus
