#include "os/fmod/VorbisReader.h"

#include <algorithm>
#include <cstring>

namespace {

// Each hole is reported once per damaged stretch; a stream that reports nothing else
// this often is given up.
constexpr int kMaxHolesInARow = 1024;
constexpr size_t kReadChunk = 1 << 16;

}  // namespace

size_t ReadVorbisPcm(OggVorbis_File* file, uint8_t* out, size_t length, uint32_t blockAlign) {
  std::memset(out, 0, length);
  size_t written = 0;
  bool sawHole = false;
  int holes = 0;
  while (written < length) {
    if (sawHole && blockAlign != 0) {
      // The stream's clock learns what a hole lost at the next page it reads whole:
      // leave the lost stretch silent and carry on where the clock stands.
      const ogg_int64_t frame = ov_pcm_tell(file);
      if (frame >= 0 && static_cast<uint64_t>(frame) <= length / blockAlign) {
        written = std::max(written, static_cast<size_t>(frame) * blockAlign);
      }
      if (written >= length) break;
    }
    const int want = static_cast<int>(std::min(length - written, kReadChunk));
    int bitstream = 0;
    const long got = ov_read(file, reinterpret_cast<char*>(out + written), want, &bitstream);
    if (got == OV_HOLE) {
      sawHole = true;
      if (++holes > kMaxHolesInARow) break;
      continue;
    }
    if (got <= 0) break;
    holes = 0;
    written += static_cast<size_t>(got);
  }
  return std::min(written, length);
}

int64_t CheckedVorbisFrames(OggVorbis_File* file, uint32_t blockAlign) {
  const ogg_int64_t frames = ov_pcm_total(file, -1);
  if (frames < 0 || blockAlign == 0) return -1;
  if (static_cast<uint64_t>(frames) > kMaxDecodedBytes / blockAlign) return -1;
  return frames;
}
