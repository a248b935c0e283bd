/*
 * Reads and skips in the open file, so that callers need no handling of short reads.
 */
#include "loader_steps.h"
#include "pc/pc.h"

namespace gus {

void ReadZeroFilled(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count) {
  uint16_t done = 0;
  // A failed read counts as nothing read: the whole range becomes zero.
  if (pc::dos::Read(handle, segment, offset, count, done) != 0) done = 0;
  if (done < count) pc::Fill(segment, uint16_t(offset + done), 0, uint16_t(count - done));
}

void SkipBytes(uint16_t handle, uint32_t count) {
  uint32_t position = 0;
  if (count != 0) pc::dos::MoveFilePointer(handle, pc::dos::Seek::FromCurrent, count, position);
}

}  // namespace gus
