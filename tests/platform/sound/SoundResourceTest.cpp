/*
 * Checks how sounds and streams are loaded from a game folder, above all the cache of WAV files
 * decoded from Ogg Vorbis. A test makes its source with oggenc, loads it as a sound, and tells
 * from LoadedFrom and the length whether the cache or the source was used. Others damage the
 * source or the cache, or read the cache file byte by byte. Names are relative to the game folder,
 * which is the current folder during each test. The cache lies in the game's temporary folder and
 * is removed after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "core/resources/ResourceManager.h"
#include "core/storage/Folders.h"
#include "os/fmod/Fmod.h"
#include "platform/sound/Sound.h"
#include "platform/sound/Stream.h"
#include "platform/sound/WavCache.h"
#include "tests/platform/sound/SoundFixture.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/Shell.h"
#include "tests/support/SoundFixtures.h"

namespace {

Ref<PropertyNode> SoundNodeFor(const std::string& kind, const std::string& file) {
  Ref<PropertyNode> node(new PropertyNode("snd", kind));
  node->Add(new PropertyValue("file", file, Typing::Untyped));
  node->Add(new PropertyValue("volumemultiplier", "1.0", Typing::Untyped));
  return node;
}

// Sounds loaded in a game folder of their own, as the game's current folder.
class SoundResourceTest : public SoundDeviceFixture {
 protected:
  void SetUp() override {
    SoundDeviceFixture::SetUp();
    // Folder paths are remembered between calls, so a path from an earlier test has to be
    // forgotten before this one asks for it.
    ResetFolderCacheForTesting();
    manager_ = ResourceManager::Create();
    ASSERT_NE(manager_, nullptr);
    std::filesystem::create_directories(dir_.File("game/a"));
    std::filesystem::create_directories(dir_.File("game/b"));
    folder_ = std::make_unique<ScopedCurrentFolder>(dir_.File("game"));
  }
  void TearDown() override {
    folder_.reset();
    ResourceManager::Shutdown();
    // Removes the caches, so that no test finds those of another. It has to come before the reset
    // below, while the remembered path is still the one this test used.
    std::filesystem::remove_all(GetGameTempDir());
    ResetFolderCacheForTesting();
    SoundDeviceFixture::TearDown();
  }

  // An Ogg Vorbis file of `frames` frames made by oggenc.
  void MakeOgg(const std::string& path, int frames, int channels = 1) {
    // The tone is an intermediate file in the current folder, overwritten by each call.
    WriteToneWav("tone.wav", frames, 44100, channels);
    ASSERT_TRUE(EncodeOgg("tone.wav", path));
  }

  Ref<Sound> LoadSound(const std::string& file) {
    Ref<PropertyNode> node = SoundNodeFor("Sound", file);
    Ref<Sound> sound(new Sound(node.get()));
    sound->Load();
    return sound;
  }

  // Answers the length in milliseconds, not in frames, and 0 when there is no sample: 22050 frames
  // at 44100 Hz give 500.
  uint32_t FramesOf(Sound* sound) {
    auto* sample = static_cast<SoundSample*>(sound->Use());
    return sample == nullptr ? 0 : sample->GetLengthMs();
  }

  ResourceManager* manager_ = nullptr;
  std::unique_ptr<ScopedCurrentFolder> folder_;
};

}  // namespace

TEST_F(SoundResourceTest, AnOggSoundIsDecodedIntoTheCacheOnceAndLoadedFromIt) {
  MakeOgg("a/click.ogg", 22050);
  Ref<Sound> first = LoadSound("a/click.ogg");
  EXPECT_FALSE(first->HasError());
  const std::string cache = WavCacheName("a/click.ogg");
  EXPECT_EQ(first->LoadedFrom(), cache);
  EXPECT_EQ(FramesOf(first.get()), 500u);
  // The standard reader takes the file, "dep " chunk and all.
  EXPECT_EQ(CommandOutput("python3 -c \"import wave; w = wave.open('" + cache +
                          "'); print(w.getnchannels(), w.getframerate(), w.getsampwidth(), "
                          "w.getnframes())\""),
            "1 44100 2 22050\n");
  const auto written = std::filesystem::last_write_time(cache);
  // Lets the clock move on, so that a second decoding would show as a later write time.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Ref<Sound> second = LoadSound("a/click.ogg");
  EXPECT_EQ(second->LoadedFrom(), cache);
  EXPECT_EQ(std::filesystem::last_write_time(cache), written) << "decoded again";
}

TEST_F(SoundResourceTest, SoundsOfOneNameInTwoFoldersGetCachesOfTheirOwn) {
  MakeOgg("a/click.ogg", 4410);
  MakeOgg("b/click.ogg", 44100);
  EXPECT_NE(WavCacheName("a/click.ogg"), WavCacheName("b/click.ogg"));
  // The lengths differ, so a cache shared by the two names would show as a wrong length.
  for (const auto& [name, ms] : {std::pair{"a/click.ogg", 100u}, std::pair{"b/click.ogg", 1000u}}) {
    Ref<Sound> sound = LoadSound(name);
    EXPECT_FALSE(sound->HasError());
    EXPECT_EQ(sound->LoadedFrom(), WavCacheName(name));
    EXPECT_EQ(FramesOf(sound.get()), ms);
  }
}

TEST_F(SoundResourceTest, ANewerSourceOrAnEmptyCacheIsDecodedAgain) {
  MakeOgg("a/click.ogg", 4410);
  LoadSound("a/click.ogg");
  const std::string cache = WavCacheName("a/click.ogg");
  MakeOgg("a/click.ogg", 44100);
  // Puts the source clearly after the cache, however quickly the two files were written. The new
  // source lasts 1000 ms and the old one 100, so the length tells which was decoded.
  std::filesystem::last_write_time(
      "a/click.ogg", std::filesystem::last_write_time(cache) + std::chrono::seconds(5));
  EXPECT_EQ(FramesOf(LoadSound("a/click.ogg").get()), 1000u);
  WriteBytes(cache, "");
  EXPECT_EQ(FramesOf(LoadSound("a/click.ogg").get()), 1000u);
  // The header alone takes 66 bytes, so anything above that is sound data.
  EXPECT_GT(std::filesystem::file_size(cache), 66u);
}

TEST_F(SoundResourceTest, ACacheTheLibraryRefusesFallsBackToTheSource) {
  MakeOgg("a/click.ogg", 4410);
  LoadSound("a/click.ogg");
  const std::string cache = WavCacheName("a/click.ogg");
  std::string bytes = ReadBytes(cache);
  // Offset 22 holds the low byte of the channel count. The rest of the header stays valid, so it
  // is the library that refuses the file, and the sound is then loaded from the source itself.
  bytes[22] = 9;  // nine channels
  WriteBytes(cache, bytes);
  Ref<Sound> sound = LoadSound("a/click.ogg");
  EXPECT_FALSE(sound->HasError());
  EXPECT_EQ(sound->LoadedFrom(), "a/click.ogg");
  EXPECT_EQ(FramesOf(sound.get()), 100u);
}

TEST_F(SoundResourceTest, DamagedOrCutOggFilesFailTheirLoadWithoutACache) {
  MakeOgg("a/click.ogg", 44100);
  const std::string ogg = ReadBytes("a/click.ogg");
  // 60 bytes hold the first Ogg page, with the Vorbis identification header, but not the headers
  // that must follow it.
  WriteBytes("a/cut.ogg", ogg.substr(0, 60));
  WriteBytes("a/junk.ogg", "OggS not really");
  for (const char* name : {"a/cut.ogg", "a/junk.ogg", "a/missing.ogg"}) {
    Ref<Sound> sound = LoadSound(name);
    EXPECT_TRUE(sound->HasError()) << name;
    // A failed decoding must leave no file behind, or the next load could take it for a finished
    // cache.
    EXPECT_FALSE(std::filesystem::exists(WavCacheName(name))) << name;
  }
}

// The decoded bytes of a plain disk Ogg Vorbis file, through the sound card's buffer.
std::string DecodedBytes(IDirectSound* sound, const std::string& file) {
  IDirectSoundBuffer* buffer = nullptr;
  uint32_t length = 0;
  // On failure there is no buffer to release, and the empty string stands for "not decoded".
  if (!DecodeOggVorbis(sound, file, &buffer, &length)) return "";
  void* audio = nullptr;
  uint32_t locked = 0;
  std::string bytes;
  // A length of 0 is passed, and the lock answers the size of the whole buffer in locked.
  if (buffer->Lock(0, 0, &audio, &locked) == DS_OK) {
    bytes.assign(static_cast<const char*>(audio), locked);
    buffer->Unlock(audio, locked);
  }
  buffer->Release();
  return bytes;
}

TEST_F(SoundResourceTest, ALostStretchInsideTheStreamStaysSilentAndTheRestKeepsItsTime) {
  MakeOgg("a/click.ogg", 441000);
  std::string ogg = ReadBytes("a/click.ogg");
  const std::string whole = DecodedBytes(device_->GetDirectSound(), "a/click.ogg");
  // Ten seconds of mono at two bytes a frame.
  ASSERT_EQ(whole.size(), 441000u * 2);
  // 200 bytes in the middle are cleared, far from the headers at the start and from the end that
  // is compared below.
  for (size_t at = ogg.size() / 2; at < ogg.size() / 2 + 200; ++at) ogg[at] = 0;
  WriteBytes("a/damaged.ogg", ogg);
  const std::string damaged = DecodedBytes(device_->GetDirectSound(), "a/damaged.ogg");
  // The size stays the same because the lost stretch is kept as silence and not cut out; otherwise
  // all later sound would come too early.
  ASSERT_EQ(damaged.size(), whole.size());
  EXPECT_NE(damaged, whole);
  // The end decodes as in the whole file, at the same place.
  const size_t tail = 2000;
  // The last 2000 bytes are 1000 frames; they match only if the decoder found its way back and
  // kept the position.
  EXPECT_EQ(damaged.substr(damaged.size() - tail), whole.substr(whole.size() - tail));
  Ref<Sound> sound = LoadSound("a/damaged.ogg");
  EXPECT_FALSE(sound->HasError());
  EXPECT_EQ(sound->LoadedFrom(), WavCacheName("a/damaged.ogg"));
}

TEST_F(SoundResourceTest, TheCacheLayoutOfAStereoBufferOf1000Bytes) {
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 44100;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  // 44100 frames a second x 4 bytes a frame.
  format.nAvgBytesPerSec = 176400;
  DSBUFFERDESC description;
  description.dwBufferBytes = 1000;
  description.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(device_->GetDirectSound()->CreateSoundBuffer(&description, &buffer), DS_OK);
  WriteBytes("a/source.ogg", "x");
  ASSERT_TRUE(WriteWavCache("out.wav", "a/source.ogg", buffer, 1000));
  buffer->Release();
  const std::string wav = ReadBytes("out.wav");
  // 66 bytes of header and 1000 of sound. The RIFF size leaves out its own first 8 bytes, hence
  // 1058 below.
  ASSERT_EQ(wav.size(), 1066u);
  auto at64 = [&](size_t at) {
    uint64_t value = 0;
    // Always copies eight bytes, and the narrower readers cut off the upper ones, which relies on
    // a little-endian machine. At least eight bytes must follow the offset.
    std::memcpy(&value, wav.data() + at, sizeof value);
    return value;
  };
  auto at32 = [&](size_t at) { return static_cast<uint32_t>(at64(at)); };
  auto at16 = [&](size_t at) { return static_cast<uint16_t>(at64(at)); };
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(at32(4), 1058u);
  EXPECT_EQ(at16(20), 1);
  EXPECT_EQ(at16(22), 2);
  EXPECT_EQ(at32(24), 44100u);
  EXPECT_EQ(at32(28), 176400u);
  EXPECT_EQ(at16(32), 4);
  EXPECT_EQ(at16(34), 16);
  EXPECT_EQ(wav.substr(36, 4), "dep ");
  // The chunk's 14 bytes start at 44: two bytes, the four of "test" at 46 and the source's write
  // time in eight bytes at 50. The data chunk's header follows at 58, with its size at 62.
  EXPECT_EQ(at32(40), 14u);
  EXPECT_EQ(wav.substr(46, 4), "test");
  EXPECT_EQ(at64(50), FileWriteTime("a/source.ogg"));
  // Works the time out independently: steps of 100 nanoseconds, shifted from the epoch of 1970 to
  // the one of 1601 that Windows file times use.
  const std::string python = CommandOutput(
      "python3 -c \"import os; print(os.stat('a/source.ogg').st_mtime_ns // 100 + "
      "116444736000000000)\"");
  EXPECT_EQ(python, std::to_string(FileWriteTime("a/source.ogg")) + "\n");
  EXPECT_EQ(at32(62), 1000u);
}

TEST_F(SoundResourceTest, WithoutTheCacheSettingOrForOtherFilesTheFileLoadsUnchanged) {
  WriteToneWav("a/click.wav", 4410);
  Ref<Sound> wav = LoadSound("a/click.wav");
  // The setting is still on here, so it is the file's kind that keeps a WAV out of the cache.
  EXPECT_EQ(wav->LoadedFrom(), "a/click.wav");
  EXPECT_FALSE(wav->HasError());
  Ref<PropertyNode> root(new PropertyNode("", "root"));
  PropertyNode* defaults = new PropertyNode("ResourceDefaults", "Node");
  defaults->AddBoolean("oggtowav", false);
  root->Add(defaults);
  manager_->ReadDefinition(root.get());
  // Makes sure the definition was taken; otherwise the sound below would come from the cache.
  ASSERT_FALSE(manager_->OggToWav());
  MakeOgg("a/click.ogg", 4410);
  Ref<Sound> ogg = LoadSound("a/click.ogg");
  EXPECT_EQ(ogg->LoadedFrom(), "a/click.ogg");
  EXPECT_FALSE(ogg->HasError());
  EXPECT_EQ(FramesOf(ogg.get()), 100u) << "the library decodes the Ogg Vorbis file itself";
}

TEST_F(SoundResourceTest, AStreamTakesItsNamesAndSyncPointsOnlyFromTheCurrentFolder) {
  Ref<PropertyNode> node = SoundNodeFor("Stream", "music.ogg");
  node->Add(new PropertyValue("syncpointsfile", "sync.xml", Typing::Untyped));
  node->Add(new PropertyValue("panning", "300", Typing::Untyped));
  Ref<Stream> missing(new Stream(node.get()));
  missing->Load();
  auto* player = static_cast<StreamPlayer*>(missing->Use());
  ASSERT_NE(player, nullptr);
  // A missing file is no error for a stream: the player exists, but its file name stays empty.
  EXPECT_EQ(player->streamFile, "");
  EXPECT_FALSE(missing->HasError());

  // One byte is enough, as the load only takes over the name and doesn't fail on the content.
  WriteBytes("music.ogg", "x");
  WriteBytes(
      "sync.xml",
      R"(<r><Vector id="SyncPoints"><P value="0"/><P value="1500"/><Integer id="x" value="7"/>)"
      R"(<P value="3000"/></Vector></r>)");
  Ref<Stream> stream(new Stream(node.get()));
  stream->Load();
  player = static_cast<StreamPlayer*>(stream->Use());
  EXPECT_EQ(player->streamFile, "music.ogg");
  // The pan is kept in 8 bits, so 300 becomes 44.
  EXPECT_EQ(player->pan, 300 & 0xFF);
  // The P values are taken in file order, and the Integer element between them is passed over.
  EXPECT_EQ(player->syncPoints, (std::vector<int32_t>{0, 1500, 3000}));
  EXPECT_FALSE(stream->HasError());
  // Drops the player, so the pointer taken above must not be used after this.
  stream->Reset();
  EXPECT_EQ(stream->Use(), nullptr);
}
