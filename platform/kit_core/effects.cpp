// The ProTracker effect commands: what each does when its row is read and on
// each further tick of the row. One function per command behind two tables.
#include "pitch.h"
#include "player.h"

namespace vmk {

namespace {

using Action = void (*)(Player&, Channel&, uint8_t index, uint8_t param);

constexpr uint8_t MaxVolume = 64;
constexpr uint8_t FirstTempo = 32;  // Fxx below this sets the speed
constexpr uint8_t ExtendedCommand = 0xE;

// A quarter of the vibrato's and tremolo's sine, 255 at its peak, as the
// trackers tabulate it for a half wave.
constexpr uint8_t SineTable[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                                   224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                                   212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

uint8_t High(uint8_t param) { return uint8_t(param >> 4); }
uint8_t Low(uint8_t param) { return uint8_t(param & 0x0F); }

uint8_t ClampVolume(int16_t volume) {
  return uint8_t(volume < 0 ? 0 : volume > MaxVolume ? MaxVolume : volume);
}

// Slides move by whole periods.
uint16_t Raise(uint16_t period, uint8_t periods) {
  uint16_t amount = uint16_t(periods * SixteenthsPerPeriod);
  return period < HighestPitchPeriod + amount ? HighestPitchPeriod : uint16_t(period - amount);
}

uint16_t Lower(uint16_t period, uint8_t periods) {
  uint32_t lowered = uint32_t(period) + periods * SixteenthsPerPeriod;
  return lowered > LowestPitchPeriod ? LowestPitchPeriod : uint16_t(lowered);
}

// Waves 0 sine, 1 ramp, 2 and 3 square; a position of 0..63 is a whole wave
// whose first half counts positive.
int16_t WaveValue(uint8_t wave, uint8_t position, uint8_t depth, uint8_t shift) {
  uint8_t phase = uint8_t(position & 31);
  uint16_t value = (wave & 3) == 0 ? SineTable[phase] : (wave & 3) == 1 ? uint16_t(phase * 8) : 255;
  int16_t delta = int16_t((value * depth) >> shift);
  return position & 32 ? int16_t(-delta) : delta;
}

void SlideVolume(Channel& channel, uint8_t param) {
  int16_t change = High(param) ? int16_t(High(param)) : int16_t(-Low(param));
  channel.volume = ClampVolume(int16_t(channel.volume + change));
}

void SlideToTarget(Channel& channel) {
  if (!channel.portaTarget || !channel.period) return;
  uint32_t speed = uint32_t(channel.portaSpeed) * SixteenthsPerPeriod;
  if (channel.period < channel.portaTarget) {
    uint32_t period = channel.period + speed;
    channel.period = period > channel.portaTarget ? channel.portaTarget : uint16_t(period);
  } else if (channel.period > channel.portaTarget) {
    channel.period = channel.period < channel.portaTarget + speed ? channel.portaTarget : uint16_t(channel.period - speed);
  }
}

void Vibrate(Channel& channel) {
  channel.periodShift = int16_t(WaveValue(channel.vibratoWave, channel.vibratoPos, channel.vibratoDepth, 7) *
                                int16_t(SixteenthsPerPeriod));
  channel.vibratoPos = uint8_t((channel.vibratoPos + channel.vibratoSpeed) & 63);
}

// Where the row after this one comes from.
void SetNextPosition(Player& player, uint8_t order, uint8_t row) {
  player.positionSet = true;
  player.nextOrder = order;
  player.nextRow = row;
}

// ---- Row start

void TonePortamentoStart(Player&, Channel& channel, uint8_t, uint8_t param) {
  if (param) channel.portaSpeed = param;
}

void VibratoStart(Player&, Channel& channel, uint8_t, uint8_t param) {
  if (Low(param)) channel.vibratoDepth = Low(param);
  if (High(param)) channel.vibratoSpeed = High(param);
}

void TremoloStart(Player&, Channel& channel, uint8_t, uint8_t param) {
  if (Low(param)) channel.tremoloDepth = Low(param);
  if (High(param)) channel.tremoloSpeed = High(param);
}

void PositionJumpStart(Player& player, Channel&, uint8_t, uint8_t param) {
  // A break in the same row keeps its row.
  SetNextPosition(player, param, player.positionSet ? player.nextRow : 0);
}

void SetVolumeStart(Player&, Channel& channel, uint8_t, uint8_t param) {
  channel.volume = param > MaxVolume ? MaxVolume : param;
}

// Two decimal digits; a row past the pattern is its first.
void PatternBreakStart(Player& player, Channel&, uint8_t, uint8_t param) {
  uint8_t row = uint8_t(High(param) * 10 + Low(param));
  if (row >= PatternRows) row = 0;
  bool jumped = player.positionSet && player.nextOrder != player.order;
  SetNextPosition(player, jumped ? player.nextOrder : uint8_t(player.order + 1), row);
}

void SetSpeedStart(Player& player, Channel&, uint8_t, uint8_t param) {
  if (param == 0) return;
  if (param < FirstTempo) player.speed = param;
  else player.tempo = param;
}

void FineSlideUpStart(Player&, Channel& channel, uint8_t, uint8_t x) {
  if (channel.period) channel.period = Raise(channel.period, x);
}

void FineSlideDownStart(Player&, Channel& channel, uint8_t, uint8_t x) {
  if (channel.period) channel.period = Lower(channel.period, x);
}

void VibratoWaveStart(Player&, Channel& channel, uint8_t, uint8_t x) { channel.vibratoWave = x; }
void TremoloWaveStart(Player&, Channel& channel, uint8_t, uint8_t x) { channel.tremoloWave = x; }

// E60 marks the loop's first row; E6x goes back there x times.
void PatternLoopStart(Player& player, Channel& channel, uint8_t, uint8_t x) {
  if (x == 0) {
    channel.loopRow = player.row;
    return;
  }
  if (channel.loopCount == 0) channel.loopCount = x;
  else if (--channel.loopCount == 0) return;
  SetNextPosition(player, player.order, channel.loopRow);
}

void FineVolumeUpStart(Player&, Channel& channel, uint8_t, uint8_t x) {
  channel.volume = ClampVolume(int16_t(channel.volume + x));
}

void FineVolumeDownStart(Player&, Channel& channel, uint8_t, uint8_t x) {
  channel.volume = ClampVolume(int16_t(channel.volume - x));
}

void NoteCutStart(Player&, Channel& channel, uint8_t, uint8_t x) {
  if (x == 0) channel.volume = 0;
}

void PatternDelayStart(Player& player, Channel&, uint8_t, uint8_t x) {
  if (!player.repeatingRow && player.patternDelay == 0) player.patternDelay = x;
}

// ---- Ticks after the first

void ArpeggioTick(Player& player, Channel& channel, uint8_t, uint8_t param) {
  uint8_t step = uint8_t(player.tick % 3);
  channel.semitones = step == 0 ? 0 : step == 1 ? High(param) : Low(param);
}

void SlideUpTick(Player&, Channel& channel, uint8_t, uint8_t param) {
  if (channel.period) channel.period = Raise(channel.period, param);
}

void SlideDownTick(Player&, Channel& channel, uint8_t, uint8_t param) {
  if (channel.period) channel.period = Lower(channel.period, param);
}

void TonePortamentoTick(Player&, Channel& channel, uint8_t, uint8_t) { SlideToTarget(channel); }

void VibratoTick(Player&, Channel& channel, uint8_t, uint8_t) { Vibrate(channel); }

void TonePortamentoVolumeSlideTick(Player&, Channel& channel, uint8_t, uint8_t param) {
  SlideToTarget(channel);
  SlideVolume(channel, param);
}

void VibratoVolumeSlideTick(Player&, Channel& channel, uint8_t, uint8_t param) {
  Vibrate(channel);
  SlideVolume(channel, param);
}

void TremoloTick(Player&, Channel& channel, uint8_t, uint8_t) {
  channel.volumeShift = int8_t(WaveValue(channel.tremoloWave, channel.tremoloPos, channel.tremoloDepth, 6));
  channel.tremoloPos = uint8_t((channel.tremoloPos + channel.tremoloSpeed) & 63);
}

void VolumeSlideTick(Player&, Channel& channel, uint8_t, uint8_t param) { SlideVolume(channel, param); }

void RetriggerTick(Player& player, Channel&, uint8_t index, uint8_t x) {
  if (x && player.tick % x == 0) TriggerNote(player, index, 0);
}

void NoteCutTick(Player& player, Channel& channel, uint8_t, uint8_t x) {
  if (player.tick == x) channel.volume = 0;
}

void NoteDelayTick(Player& player, Channel& channel, uint8_t index, uint8_t x) {
  if (player.tick == x) TakeCell(player, index, channel.delayedCell);
}

// One entry per command 0..F and per E0..EF; a command without an entry
// does nothing then (8, E0, E3, E8, EF; E9/EC/ED act on later ticks).
constexpr Action RowStartActions[16] = {
    /* 0 */ nullptr,           /* 1 */ nullptr,        /* 2 */ nullptr,
    /* 3 */ TonePortamentoStart, /* 4 */ VibratoStart, /* 5 */ nullptr,
    /* 6 */ nullptr,           /* 7 */ TremoloStart,   /* 8 */ nullptr,
    /* 9 */ nullptr,           /* A */ nullptr,        /* B */ PositionJumpStart,
    /* C */ SetVolumeStart,    /* D */ PatternBreakStart, /* E */ nullptr,
    /* F */ SetSpeedStart};

constexpr Action RowStartExtendedActions[16] = {
    /* E0 */ nullptr,          /* E1 */ FineSlideUpStart,  /* E2 */ FineSlideDownStart,
    /* E3 */ nullptr,          /* E4 */ VibratoWaveStart,  /* E5 */ nullptr,
    /* E6 */ PatternLoopStart, /* E7 */ TremoloWaveStart,  /* E8 */ nullptr,
    /* E9 */ nullptr,          /* EA */ FineVolumeUpStart, /* EB */ FineVolumeDownStart,
    /* EC */ NoteCutStart,     /* ED */ nullptr,           /* EE */ PatternDelayStart,
    /* EF */ nullptr};

constexpr Action TickActions[16] = {
    /* 0 */ ArpeggioTick,       /* 1 */ SlideUpTick,   /* 2 */ SlideDownTick,
    /* 3 */ TonePortamentoTick, /* 4 */ VibratoTick,   /* 5 */ TonePortamentoVolumeSlideTick,
    /* 6 */ VibratoVolumeSlideTick, /* 7 */ TremoloTick, /* 8 */ nullptr,
    /* 9 */ nullptr,            /* A */ VolumeSlideTick, /* B */ nullptr,
    /* C */ nullptr,            /* D */ nullptr,       /* E */ nullptr,
    /* F */ nullptr};

constexpr Action TickExtendedActions[16] = {
    /* E0 */ nullptr, /* E1 */ nullptr,       /* E2 */ nullptr,     /* E3 */ nullptr,
    /* E4 */ nullptr, /* E5 */ nullptr,       /* E6 */ nullptr,     /* E7 */ nullptr,
    /* E8 */ nullptr, /* E9 */ RetriggerTick, /* EA */ nullptr,     /* EB */ nullptr,
    /* EC */ NoteCutTick, /* ED */ NoteDelayTick, /* EE */ nullptr, /* EF */ nullptr};

void Dispatch(const Action (&plain)[16], const Action (&extended)[16], Player& player, Channel& channel,
              uint8_t index) {
  bool isExtended = channel.effect == ExtendedCommand;
  Action action = isExtended ? extended[High(channel.param)] : plain[channel.effect & 0x0F];
  if (action) action(player, channel, index, isExtended ? Low(channel.param) : channel.param);
}

}  // namespace

void StartRowEffect(Player& player, Channel& channel, uint8_t index) {
  Dispatch(RowStartActions, RowStartExtendedActions, player, channel, index);
}

void RunTickEffect(Player& player, Channel& channel, uint8_t index) {
  // An arpeggio of 000 is no effect at all.
  if (channel.effect == 0 && channel.param == 0) return;
  Dispatch(TickActions, TickExtendedActions, player, channel, index);
}

}  // namespace vmk
