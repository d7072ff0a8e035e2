/*
 * Keeps decoded Ogg Vorbis sounds as WAV files and tells whether such a file still matches its
 * source. The functions form a chain: WavCacheName gives the path, WavCacheIsCurrent checks the
 * file there, and when it is out of date DecodeOggVorbis fills a sound buffer that WriteWavCache
 * stores. The writer and the check are tied together by the source's write time in the "dep "
 * chunk, so the header layout and the offsets read back must change together.
 */
#include "platform/sound/WavCache.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "core/crypto/Crc32.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/FileNames.h"
#include "core/storage/Folders.h"
#include "os/fmod/VorbisReader.h"

namespace {

// 12 bytes of RIFF start, 24 of "fmt ", 22 of "dep " and the 8 that open "data".
constexpr size_t kHeaderSize = 66;
// The "dep " chunk follows the 12 bytes of RIFF start and the 24 of "fmt ".
constexpr size_t kDepAt = 36;
// Room for "_new.wav" and a temporary suffix within a file name's 255 bytes.
constexpr size_t kMaxStem = 180;
constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;

// Writes the low byte first whatever the machine's own order: 58 becomes 3A 00 00 00.
void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}
void Put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value));
  out.push_back(static_cast<char>(value >> 8));
}
// The top byte is widened to unsigned before its shift, since a byte of 128 or more would
// otherwise run into the sign bit of an int.
uint32_t Get32(const unsigned char* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

std::string WavHeader(const WAVEFORMATEX& format, uint64_t sourceTime, uint32_t length) {
  // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4, and at 44100 Hz 176400 bytes a second.
  const uint16_t blockAlign = static_cast<uint16_t>(format.nChannels * format.wBitsPerSample / 8);
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 66 - 8 = 58 of header plus the audio, so 1000
  // bytes of audio give 1058.
  Put32(out, length + 58);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, WAVE_FORMAT_PCM);
  Put16(out, format.nChannels);
  Put32(out, format.nSamplesPerSec);
  Put32(out, blockAlign * format.nSamplesPerSec);
  Put16(out, blockAlign);
  Put16(out, format.wBitsPerSample);
  out += "dep ";
  Put32(out, 14);
  Put16(out, 4);
  out += "test";
  Put32(out, static_cast<uint32_t>(sourceTime));
  Put32(out, static_cast<uint32_t>(sourceTime >> 32));
  out += "data";
  Put32(out, length);
  return out;
}

size_t FileRead(void* out, size_t size, size_t count, void* file) {
  return std::fread(out, size, count, static_cast<std::FILE*>(file));
}
int FileSeek(void* file, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<std::FILE*>(file), static_cast<off_t>(offset), whence);
}
// The decoder closes the file through this once it has been opened successfully.
int FileClose(void* file) { return std::fclose(static_cast<std::FILE*>(file)); }
long FileTell(void* file) { return static_cast<long>(ftello(static_cast<std::FILE*>(file))); }

bool CreateBuffer(IDirectSound* sound, const vorbis_info& info, uint32_t length,
                  IDirectSoundBuffer** buffer) {
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<uint16_t>(info.channels);
  format.nSamplesPerSec = static_cast<uint32_t>(info.rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<uint16_t>(info.channels * 2);
  format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
  DSBUFFERDESC description;
  description.dwFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY |
                        DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
  description.dwBufferBytes = length;
  description.lpwfxFormat = &format;
  return sound->CreateSoundBuffer(&description, buffer) == DS_OK;
}

}  // namespace

std::string WavCacheName(const std::string& source) {
  const std::string path = NormalisePath(source);
  std::string stem = EscapeFileName(GetNameWithoutExtension(path), false);
  if (stem.size() > kMaxStem) {
    // Long paths keep their end and a checksum of the whole path.
    Crc32 crc32;
    crc32.Update(reinterpret_cast<const uint8_t*>(path.data()), static_cast<int32_t>(path.size()));
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", crc32.Value());
    // Eight hex digits and the underscore take 9 characters, and the last 171 of the stem bring
    // the name to exactly 180.
    stem = std::string(crc) + "_" + stem.substr(stem.size() - (kMaxStem - 9));
  }
  return GetGameTempDir() + "/" + stem + "_new.wav";
}

uint64_t FileWriteTime(const std::string& path) {
  struct stat info;
  // A time before 1970 also counts as unreadable, as it would wrap when made unsigned.
  if (stat(path.c_str(), &info) != 0 || info.st_mtim.tv_sec < 0) return 0;
  // Seconds become 100-ns units by ten million and nanoseconds by a division by 100. One second
  // after the start of 1970 gives 116444736010000000.
  return (static_cast<uint64_t>(info.st_mtim.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
         static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
}

bool WavCacheIsCurrent(const std::string& cache, const std::string& source) {
  std::FILE* file = std::fopen(cache.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char header[kHeaderSize];
  const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
  std::fclose(file);
  const unsigned char* dep = header + kDepAt;
  // The offsets count from the chunk's name: size at 4, name length at 8, "test" at 10, then the
  // low and high halves of the time at 14 and 18. A file shorter than the whole header is refused
  // first.
  if (!read || std::memcmp(dep, "dep ", 4) != 0 || Get32(dep + 4) != 14 ||
      std::memcmp(dep + 10, "test", 4) != 0) {
    return false;
  }
  const uint64_t cached = Get32(dep + 14) | (static_cast<uint64_t>(Get32(dep + 18)) << 32);
  // Equal times count as current. A source whose time cannot be read gives 0, so its cache is kept
  // in use.
  return FileWriteTime(source) <= cached;
}

bool DecodeOggVorbis(IDirectSound* sound, const std::string& source, IDirectSoundBuffer** buffer,
                     uint32_t* length) {
  *buffer = nullptr;
  std::FILE* file = std::fopen(source.c_str(), "rb");
  if (file == nullptr) return false;
  OggVorbis_File vorbis;
  const ov_callbacks callbacks{FileRead, FileSeek, FileClose, FileTell};
  if (ov_open_callbacks(file, &vorbis, nullptr, 0, callbacks) != 0) {
    // After a failed open the file still belongs to this function; after a successful one ov_clear
    // closes it.
    std::fclose(file);
    return false;
  }
  const vorbis_info* info = ov_info(&vorbis, -1);
  bool decoded = false;
  if (info != nullptr && info->channels > 0 && info->channels <= 8 && info->rate > 0) {
    const uint32_t blockAlign = static_cast<uint32_t>(info->channels) * 2;
    const int64_t frames = CheckedVorbisFrames(&vorbis, blockAlign);
    // Kept in 64 bits so that the size is compared with DSBSIZE_MAX before it is narrowed. 44100
    // stereo frames make 176400 bytes; zero or negative frame counts become 0 and are refused.
    const uint64_t bytes = frames > 0 ? static_cast<uint64_t>(frames) * blockAlign : 0;
    void* audio = nullptr;
    uint32_t locked = 0;
    if (bytes > 0 && bytes <= DSBSIZE_MAX &&
        CreateBuffer(sound, *info, static_cast<uint32_t>(bytes), buffer) &&
        (*buffer)->Lock(0, 0, &audio, &locked) == DS_OK) {
      ReadVorbisPcm(&vorbis, static_cast<uint8_t*>(audio), locked, blockAlign);
      (*buffer)->Unlock(audio, locked);
      *length = locked;
      decoded = true;
    }
  }
  ov_clear(&vorbis);
  // Reached with a buffer when it was made but could not be locked; the caller then gets null and
  // has nothing to release.
  if (!decoded && *buffer != nullptr) {
    (*buffer)->Release();
    *buffer = nullptr;
  }
  return decoded;
}

bool WriteWavCache(const std::string& name, const std::string& source, IDirectSoundBuffer* buffer,
                   uint32_t length) {
  if (name.empty() || buffer == nullptr) return false;
  void* audio = nullptr;
  uint32_t locked = 0;
  if (buffer->Lock(0, length, &audio, &locked) != DS_OK) return false;
  WAVEFORMATEX format;
  bool written = false;
  // The format is asked of the buffer itself, so the header describes the bytes that are stored.
  if (buffer->GetFormat(&format) == DS_OK) {
    // The temporary folder may have been cleared since it was made.
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos && slash > 0) CreateDirectoryPath(name.substr(0, slash));
    std::string bytes = WavHeader(format, FileWriteTime(source), locked);
    bytes.append(static_cast<const char*>(audio), locked);
    written = WriteFileAtomically(name, bytes);
  }
  // Unlock stands first in the condition so that it runs even when the write failed.
  return buffer->Unlock(audio, locked) == DS_OK && written;
}
