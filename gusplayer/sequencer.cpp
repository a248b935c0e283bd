// The clock and the row sequencer: every timer call advances the tick phase;
// a tick either reads the next row onto the channels or runs the running
// effects; the 4th and 5th calls after a tick program the card.
#include "effects.h"
#include "gus_player.h"
#include "period_tables.h"
#include "voice_stage.h"

namespace gus {

namespace {

// A restart position from here on means "from the beginning".
constexpr uint8_t FirstInvalidRestart = 120;
constexpr uint16_t HeaderVolumeMax = 63;
constexpr uint16_t DefaultSpeed = 6;
constexpr uint16_t ShortestLoop = 2;  // loops of 0..2 bytes play the sample once
constexpr uint16_t RampDownCall = 4;
constexpr uint16_t VoicePassCall = 5;
constexpr uint8_t PicCommandPort = 0x20;
constexpr uint8_t EndOfInterrupt = 0x20;

constexpr uint8_t TonePortamento = 3;
constexpr uint8_t TonePortamentoVolumeSlide = 5;
constexpr uint8_t FirstPlainFrequencyCommand = 7;
constexpr uint8_t ExtendedCommand = 14;
constexpr uint8_t NoteCut = 12;
constexpr uint8_t NoteDelay = 13;

uint16_t RowBytes(const GusPlayer& player) { return uint16_t(player.module.ChannelCount * CellBytes); }

// A song length beyond the order table plays the whole table.
uint16_t PlayedLength(const GusPlayer& player) {
  return player.module.SongLength > OrderTableSize ? OrderTableSize : player.module.SongLength;
}

void LoadNextPattern(GusPlayer& player) {
  if (player.OrderPosition >= PlayedLength(player)) {
    uint8_t restart = player.module.RestartPosition;
    player.OrderPosition = restart < FirstInvalidRestart ? restart : 0;
  }
  uint32_t pattern = player.module.OrderTable[player.OrderPosition];
  player.PatternCursor = pattern * RowsPerPattern * RowBytes(player);
  player.RowIndex = player.BreakRow;
  player.PatternCursor += uint32_t(player.BreakRow) * RowBytes(player);
  player.BreakRow = 0;
  ++player.OrderPosition;
}

// The PatternBlock may be larger than a segment: the cursor's upper bits
// move the segment on.
void ReadCell(const GusPlayer& player, uint32_t position, uint8_t (&cell)[4]) {
  uint16_t segment = uint16_t(player.module.PatternBlock + (position >> 4));
  uint16_t offset = uint16_t(position & 0x0F);
  for (uint16_t i = 0; i < CellBytes; ++i) cell[i] = pc::ReadByte(segment, uint16_t(offset + i));
}

void TakeInstrument(GusPlayer& player, ChannelRecord& channel, uint16_t number) {
  const SampleEntry& sample = player.module.SampleTable[number - 1];
  channel.previousSample = channel.sampleNumber;
  channel.sampleNumber = number;
  channel.volume = sample.volume > HeaderVolumeMax ? HeaderVolumeMax : sample.volume;
  channel.trigger = TriggerInstrument;
  channel.sampleStart = sample.dramAddress;
  // The finetune is a signed nibble; bits above it select no row.
  channel.finetune = uint16_t(sample.finetune & (FinetuneCount - 1));
  channel.loopMode = 0;
  channel.sampleEnd = sample.length;
  channel.loopStart = sample.loopStart;
  channel.loopLength = sample.loopLength;
  if (channel.loopLength > ShortestLoop) {
    channel.loopMode = LoopEnable;
    uint32_t loopEnd = uint32_t(channel.loopStart) + channel.loopLength;
    if (loopEnd <= channel.sampleEnd) channel.sampleEnd = uint16_t(loopEnd);
  }
}

void TakeNote(GusPlayer& player, ChannelRecord& channel, uint16_t period, uint8_t command,
              uint8_t param) {
  channel.portaTarget = PeriodTable[channel.finetune][NoteOfPeriod(period)];
  if (command == TonePortamento || command == TonePortamentoVolumeSlide) return;
  if (command == ExtendedCommand && (param >> 4) == NoteDelay) {
    // The delay's tick action starts the note; an instrument waits with it.
    channel.trigger = TriggerNone;
    return;
  }
  channel.trigger = TriggerNote;
  channel.vibratoPos = 0;
  channel.period = channel.portaTarget;
  channel.frequency = player.card.FrequencyTable[channel.period];
}

// Commands from 7 on sound the plain period, taking back an arpeggio or
// vibrato shift of an earlier row; a note cut or delay keeps it.
bool SoundsPlainPeriod(uint8_t command, uint8_t param) {
  if (command < FirstPlainFrequencyCommand) return false;
  if (command != ExtendedCommand) return true;
  uint8_t sub = uint8_t(param >> 4);
  return sub != NoteCut && sub != NoteDelay;
}

// Takes one pattern cell (4 bytes as stored) onto a channel.
void ProcessCell(GusPlayer& player, ChannelRecord& channel, const uint8_t (&cell)[4]) {
  uint16_t sample = uint16_t((cell[0] & 0xF0) | (cell[2] >> 4));
  uint16_t period = uint16_t((cell[0] & 0x0F) << 8 | cell[1]);
  uint8_t command = uint8_t(cell[2] & 0x0F);
  uint8_t param = cell[3];

  channel.tickStartVolume = channel.volume;
  // Sample numbers beyond the table name no sample: the cell acts without one.
  if (sample != 0 && sample <= MaxSamples) TakeInstrument(player, channel, sample);
  if (period != 0) TakeNote(player, channel, period, command, param);
  channel.arpStep = 0;
  channel.effect = command;
  channel.effectParam = param;
  if (SoundsPlainPeriod(command, param))
    channel.frequency = player.card.FrequencyTable[channel.period];
  RunRowStartAction(player, channel, command, param);
  channel.tickInRow = 0;
}

// Reads the next row: loads the next pattern when the last one has ended,
// then takes one cell onto each channel.
void RunRowTick(GusPlayer& player) {
  if (player.RowIndex >= RowsPerPattern) LoadNextPattern(player);
  uint32_t position = player.PatternCursor;
  for (uint16_t n = 0; n < player.module.ChannelCount; ++n) {
    uint8_t cell[4];
    ReadCell(player, position, cell);
    ProcessCell(player, player.channels[n], cell);
    position += CellBytes;
  }
  ++player.RowIndex;
  player.PatternCursor += RowBytes(player);
}

// Runs the effects of the current row on every channel.
void RunEffectTick(GusPlayer& player) {
  for (uint16_t n = 0; n < player.module.ChannelCount; ++n) {
    ChannelRecord& channel = player.channels[n];
    channel.tickStartVolume = channel.volume;
    ++channel.tickInRow;
    channel.arpStep = uint16_t(channel.arpStep == 2 ? 0 : channel.arpStep + 1);
    if (channel.effect == 0 && channel.effectParam == 0) continue;
    RunTickAction(player, channel);
  }
}

// Every Speed-th tick reads a row; the ticks between run the effects.
void RunTick(GusPlayer& player) {
  player.CallsSinceTick = 0;
  if (--player.TickCountdown != 0) {
    RunEffectTick(player);
    return;
  }
  player.TickCountdown = player.Speed;
  RunRowTick(player);
}

}  // namespace

void ResetSong(GusPlayer& player) {
  player.RowIndex = RowsPerPattern;
  player.OrderPosition = 0;
  player.Speed = DefaultSpeed;
  player.TickCountdown = 1;
}

// The interrupt controller is answered first so that the mouse and keyboard
// are served while the music work runs. Without a module the clock and the
// chaining go on, but nothing is read or played.
bool TimerHandler(GusPlayer& player) {
  pc::Out8(PicCommandPort, EndOfInterrupt);
  pc::EnableInterrupts();
  ++player.CallsSinceTick;
  uint32_t before = player.TickAccumulator;
  player.TickAccumulator += player.TickStep;
  bool tick = player.TickAccumulator < before;
  if (player.module.LoadError == LoadOk) {
    if (tick) {
      RunTick(player);
    } else if (player.CallsSinceTick == RampDownCall) {
      RampDownPass(player);
    } else if (player.CallsSinceTick == VoicePassCall) {
      VoicePass(player);
    }
  }
  if (--player.ChainCountdown != 0) return false;
  player.ChainCountdown = CallsPerChain;
  return true;
}

}  // namespace gus
