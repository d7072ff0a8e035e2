/*
 * Turns the bytes of a sound file in memory into interleaved 16-bit samples. DecodeSoundFile looks
 * at the first four bytes to choose a path. The WAV path walks the chunks, keeps the format it
 * finds and converts the first data chunk after it; the Ogg path lets the Vorbis library read the
 * same memory through file-like callbacks. Both paths accept one or two channels at rates up to
 * kMaxRate and answer null for other shapes.
 */
#include "os/fmod/SampleData.h"

#include <cstring>
#include <optional>

#include "os/fmod/VorbisReader.h"

namespace {

constexpr int kMaxRate = 384000;

// Built byte by byte, so `at` needs no alignment. The top byte is widened to unsigned before its
// shift, since 128 or more shifted by 24 would not fit a signed int.
uint32_t Read32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
uint16_t Read16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

struct WavFormat {
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

std::optional<WavFormat> ReadFormat(const uint8_t* chunk, uint32_t length) {
  if (length < 16) return std::nullopt;
  WavFormat format;
  const uint16_t tag = Read16(chunk);
  format.channels = Read16(chunk + 2);
  // The mask keeps the value within a positive int; a result of 0 is refused below.
  format.rate = static_cast<int>(Read32(chunk + 4) & 0x7FFFFFFF);
  const uint16_t blockAlign = Read16(chunk + 12);
  format.bits = Read16(chunk + 14);
  const bool pcm = tag == 1;
  // The block size must match a tightly packed frame, for example 2 channels * 16 bits / 8 = 4
  // bytes. ConvertPcm divides by this size and steps through the data on that basis.
  const bool knownShape =
      (format.channels == 1 || format.channels == 2) && (format.bits == 8 || format.bits == 16) &&
      format.rate > 0 && format.rate <= kMaxRate && blockAlign == format.channels * format.bits / 8;
  if (!pcm || !knownShape) return std::nullopt;
  return format;
}

std::shared_ptr<const SampleData> ConvertPcm(const WavFormat& format, const uint8_t* data,
                                             uint32_t length) {
  auto sample = std::make_shared<SampleData>();
  sample->channels = format.channels;
  sample->rate = format.rate;
  const uint32_t frameBytes = static_cast<uint32_t>(format.channels * format.bits / 8);
  // Only whole frames count: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, so 4 values, and
  // the last 2 bytes are dropped.
  const size_t values = static_cast<size_t>(length / frameBytes) * format.channels;
  if (values == 0) return nullptr;
  sample->values.resize(values);
  for (size_t i = 0; i < values; ++i) {
    // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    sample->values[i] = format.bits == 16 ? static_cast<int16_t>(Read16(data + 2 * i))
                                          : static_cast<int16_t>((data[i] - 128) << 8);
  }
  return sample;
}

struct MemorySource {
  const uint8_t* bytes;
  size_t size;
  size_t position;
};

// Follows fread: only whole items are copied and counted. With 10 bytes left and items of 4, it
// copies 8 and answers 2. The subtraction cannot wrap because MemorySeek keeps the position within
// the size.
size_t MemoryRead(void* out, size_t size, size_t count, void* source) {
  auto* memory = static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (memory->size - memory->position) / size);
  std::memcpy(out, memory->bytes + memory->position, items * size);
  memory->position += items * size;
  return items;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  auto* memory = static_cast<MemorySource*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(memory->position);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(memory->size);
  const ogg_int64_t target = base + offset;
  // The end itself is a valid target, which lets the library measure the length by seeking there.
  // A refused seek leaves the position as it was.
  if (target < 0 || target > static_cast<ogg_int64_t>(memory->size)) return -1;
  memory->position = static_cast<size_t>(target);
  return 0;
}

// The memory belongs to the caller, so there is nothing to release.
int MemoryClose(void*) { return 0; }

long MemoryTell(void* source) {
  return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

}  // namespace

std::shared_ptr<const SampleData> DecodeWav(const uint8_t* bytes, size_t size) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    return nullptr;
  }
  std::optional<WavFormat> format;
  size_t at = 12;
  // `at` never passes `size`, so this subtraction cannot wrap; each step below keeps that true.
  while (size - at >= 8) {
    const uint8_t* header = bytes + at;
    const uint32_t length = Read32(header + 4);
    at += 8;
    if (length > size - at) return nullptr;  // a chunk cut short: the file is incomplete
    if (std::memcmp(header, "fmt ", 4) == 0) {
      format = ReadFormat(bytes + at, length);
      if (!format) return nullptr;
    } else if (std::memcmp(header, "data", 4) == 0) {
      // A data chunk that comes before its format chunk is refused.
      return format ? ConvertPcm(*format, bytes + at, length) : nullptr;
    }
    at += length;
    // The padding byte is not part of the length: a chunk of 5 bytes moves `at` by 6.
    if ((length & 1) != 0 && at < size) ++at;  // chunks start on even offsets
  }
  return nullptr;
}

std::shared_ptr<const SampleData> DecodeOgg(const uint8_t* bytes, size_t size) {
  MemorySource source{bytes, size, 0};
  const ov_callbacks callbacks{MemoryRead, MemorySeek, MemoryClose, MemoryTell};
  OggVorbis_File file;
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return nullptr;
  std::shared_ptr<SampleData> sample;
  const vorbis_info* info = ov_info(&file, -1);
  if (info != nullptr && (info->channels == 1 || info->channels == 2) && info->rate > 0 &&
      info->rate <= kMaxRate) {
    const uint32_t blockAlign = static_cast<uint32_t>(info->channels) * 2;
    const int64_t frames = CheckedVorbisFrames(&file, blockAlign);
    if (frames > 0) {
      sample = std::make_shared<SampleData>();
      sample->channels = info->channels;
      sample->rate = static_cast<int>(info->rate);
      // The frame count has passed the limit in CheckedVorbisFrames, so the total claimed by the
      // stream cannot ask for more than that.
      sample->values.resize(static_cast<size_t>(frames) * info->channels);
      const size_t decoded = ReadVorbisPcm(&file, reinterpret_cast<uint8_t*>(sample->values.data()),
                                           sample->values.size() * 2, blockAlign);
      // Nothing decoded would leave a buffer of pure silence, so it counts as a failure.
      if (decoded == 0) sample.reset();
    }
  }
  // Needed after each successful open, and while `source` is still alive.
  ov_clear(&file);
  return sample;
}

std::shared_ptr<const SampleData> DecodeSoundFile(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr) return nullptr;
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return DecodeOgg(bytes, size);
  return DecodeWav(bytes, size);
}
