#include "voice_stage.h"

#include "gus_player.h"

namespace gus {

namespace {

// v x VolumeScale / 64, rounded half up.
uint16_t CardVolume(const GusPlayer& player, uint16_t volume) {
  uint16_t index = uint16_t((volume * player.module.VolumeScale + 32) >> 6);
  return GusVolumeTable[index];
}

bool SwitchesSample(const ChannelRecord& channel) {
  return channel.sampleNumber != channel.previousSample;
}

bool MustRampDown(const ChannelRecord& channel) {
  switch (channel.trigger) {
    case TriggerNote:
      return true;
    case TriggerInstrument:
      return SwitchesSample(channel);
    default:
      return channel.sampleOffset != 0;
  }
}

// The 16-bit offset joins the 32-bit address with its carry.
uint32_t Address(const ChannelRecord& channel, uint16_t offset) {
  return channel.sampleStart + offset;
}

// Lets the card's volume ramp from one GF1 volume to another; the ramp
// registers take the lower bound first, whatever the direction.
void Ramp(const GusCard& card, uint16_t from, uint16_t to) {
  bool falling = from >= to;
  WriteRegister16(card, RegRampStart, falling ? to : from);
  WriteRegister16(card, RegRampEnd, falling ? from : to);
  WriteRegister8(card, RegRampControl, falling ? RampFalling : RampRising);
}

void WriteSampleBounds(const GusCard& card, const ChannelRecord& channel) {
  WriteVoiceAddress(card, RegEndHigh, Address(channel, channel.sampleEnd));
  WriteVoiceAddress(card, RegLoopStartHigh, Address(channel, channel.loopStart));
}

// The voice is stopped, put at the start position and left stopped until the
// start step after all channels.
void PrepareNote(const GusCard& card, const ChannelRecord& channel) {
  WriteRegister8(card, RegVoiceControl, VoiceStop);
  GusDelay(card);
  WriteVoiceAddress(card, RegCurrentHigh, Address(channel, channel.sampleOffset));
  GusDelay(card);
  if (!SwitchesSample(channel)) return;
  WriteSampleBounds(card, channel);
  WriteRegister8(card, RegVoiceControl, VoiceStop);
}

// A sample given without a note: the voice plays on in the new sample at the
// distance it had reached in the old one, unless the row gave an offset. A
// channel without an old sample has no distance and nothing playing: its
// voice is only pointed at the new sample and stays stopped.
void SwitchSample(GusPlayer& player, ChannelRecord& channel) {
  const GusCard& card = player.card;
  bool hadSample = channel.previousSample != 0;
  uint16_t distance = 0;
  if (hadSample) {
    uint16_t position = ReadPlayPosition(card);
    const SampleEntry& old = player.module.SampleTable[channel.previousSample - 1];
    distance = uint16_t(position - uint16_t(old.dramAddress));
  }
  if (distance >= channel.sampleEnd) distance = channel.sampleEnd ? uint16_t(channel.sampleEnd - 1) : 0;
  if (channel.sampleOffset == 0) channel.sampleOffset = distance;
  WriteVoiceAddress(card, RegCurrentHigh, Address(channel, channel.sampleOffset));
  GusDelay(card);
  WriteSampleBounds(card, channel);
  WriteRegister8(card, RegVoiceControl, hadSample ? uint8_t(channel.loopMode) : VoiceStop);
  GusDelay(card);
}

// Every channel gets its volume and frequency once per tick, changed or not.
void WriteVolumeAndFrequency(const GusPlayer& player, const ChannelRecord& channel) {
  const GusCard& card = player.card;
  uint16_t from = CardVolume(player, channel.tickStartVolume);
  uint16_t to = CardVolume(player, channel.volume);
  WriteRegister8(card, RegRampControl, RampStop);
  if ((from >> 8) == (to >> 8)) WriteRegister16(card, RegCurrentVolume, to);
  else Ramp(card, from, to);
  WriteRegister16(card, RegFrequency, channel.frequency);
}

}  // namespace

void RampDownPass(GusPlayer& player) {
  const GusCard& card = player.card;
  for (uint16_t n = 0; n < player.module.ChannelCount; ++n) {
    ChannelRecord& channel = player.channels[n];
    SelectVoice(card, uint8_t(n));
    if (!MustRampDown(channel)) continue;
    uint16_t old = CardVolume(player, channel.tickStartVolume);
    channel.tickStartVolume = 0;
    WriteRegister8(card, RegRampControl, RampStop);
    Ramp(card, old, SilenceVolume);
  }
}

// CallsSinceTick doubles per channel, so that counting on from 2^ChannelCount
// it cannot meet 4 or 5 again before the next tick.
void VoicePass(GusPlayer& player) {
  const GusCard& card = player.card;
  player.CallsSinceTick = 1;
  for (uint16_t n = 0; n < player.module.ChannelCount; ++n) {
    ChannelRecord& channel = player.channels[n];
    SelectVoice(card, uint8_t(n));
    if (channel.trigger == TriggerNote) {
      PrepareNote(card, channel);
    } else if (channel.trigger == TriggerInstrument) {
      if (SwitchesSample(channel)) SwitchSample(player, channel);
    } else if (channel.sampleOffset != 0) {
      WriteVoiceAddress(card, RegCurrentHigh, Address(channel, channel.sampleOffset));
      GusDelay(card);
    }
    WriteVolumeAndFrequency(player, channel);
    player.CallsSinceTick = uint16_t(player.CallsSinceTick << 1);
  }
  for (uint16_t n = 0; n < player.module.ChannelCount; ++n) {
    ChannelRecord& channel = player.channels[n];
    SelectVoice(card, uint8_t(n));
    if (channel.trigger == TriggerNote) {
      WriteRegister8(card, RegVoiceControl, uint8_t(channel.loopMode));
      GusDelay(card);
    }
    channel.trigger = TriggerNone;
    channel.sampleOffset = 0;
  }
}

}  // namespace gus
