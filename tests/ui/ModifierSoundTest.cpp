#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "platform/sound/SoundClasses.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundNode.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "ui/ModifierSound.h"
#include "ui/Sprite.h"

namespace {

// A sound device on SDL's disk driver (or on none) and the section "sounds": "tone" lasts
// 100 ms; "broken" is not a sound file, so its sample never loads; "absent" is not in the
// section.
class ModifierSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", withDriver_ ? "disk" : "no-such-driver", 1);
    setenv("SDL_DISKAUDIOFILE", dir_.File("out.raw").c_str(), 1);
    SoundDevice::Create(44100, 32);
    RegisterSoundClasses();
    folder_ = std::make_unique<ScopedCurrentFolder>(dir_.Path());
    WriteBytes("tone.wav", WavBytes(1, 44100, SineValues(4410, 1, 44100, 12000)));
    WriteBytes("broken.wav", "not a sound");
    manager_ = ResourceManager::Create();
    ASSERT_NE(manager_, nullptr);
    manager_->Activate();
    Ref<PropertyNode> section(new PropertyNode("", "Section"));
    section->Add(new PropertyValue("name", "sounds", Typing::Untyped));
    section->Add(SoundResource("tone", "tone.wav"));
    section->Add(SoundResource("broken", "broken.wav"));
    Ref<ResourceSection> made(new ResourceSection(section.get()));
    manager_->AddSection(made.get());
    ASSERT_TRUE(manager_->LoadSection("sounds"));
    ASSERT_TRUE(manager_->WaitForRequested(10000));
  }
  void TearDown() override {
    ResourceManager::Shutdown();
    ObjectFactory::ReleaseInstance();
    folder_.reset();
    SoundDevice::ReleaseInstance();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  static PropertyNode* SoundResource(const std::string& name, const std::string& file) {
    PropertyNode* node = new PropertyNode(name, "Sound");
    node->Add(new PropertyValue("file", file, Typing::Untyped));
    node->Add(new PropertyValue("volumemultiplier", "1.0", Typing::Untyped));
    return node;
  }

  Ref<SoundNode> MakeSoundNode(const std::string& sound) {
    Ref<PropertyNode> node(new PropertyNode("n", "SoundNode"));
    node->Add(new PropertyValue("sound", sound, Typing::Untyped));
    node->Add(new PropertyValue("section", "sounds", Typing::Untyped));
    return Ref<SoundNode>(static_cast<SoundNode*>(SoundNode::Create(node.get())));
  }

  // The modifier on `target`, updated by `step` ms until it finishes (at most 100
  // updates); the number of updates it took.
  static int UpdatesUntilFinished(ModifierSound* modifier, GameNode* target, int32_t step) {
    modifier->SetTarget(target);
    int updates = 0;
    while (updates < 100 && !modifier->IsFinished()) {
      modifier->Update(step);
      ++updates;
    }
    return updates;
  }

  // Waits for the played sound to pass through the disk driver, then closes the device.
  StereoPeaks PlayedPeaks() {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    SoundDevice::ReleaseInstance();
    const std::string raw = ReadBytes(dir_.File("out.raw"));
    return PeaksOf(reinterpret_cast<const int16_t*>(raw.data()), raw.size() / 4);
  }

  bool withDriver_ = true;
  TempDir dir_;
  Ref<Sprite> sprite_{new Sprite(0, 0, 10, 10)};
  ResourceManager* manager_ = nullptr;
  std::unique_ptr<ScopedCurrentFolder> folder_;
};

class ModifierSoundWithoutDriverTest : public ModifierSoundTest {
 protected:
  ModifierSoundWithoutDriverTest() { withDriver_ = false; }
};

}  // namespace

TEST_F(ModifierSoundTest, PlaysCentredAtFullVolumeAndLastsAsLongAsTheSound) {
  Ref<ModifierSound> modifier(new ModifierSound("tone", "sounds", false));
  ASSERT_NE(modifier->GetSound(), nullptr);
  // The first update counts too: 100 ms in steps of 30 end at the fourth.
  EXPECT_EQ(UpdatesUntilFinished(modifier.get(), sprite_.get(), 30), 4);
  EXPECT_EQ(modifier->GetRemaining(), -20);
  const StereoPeaks peaks = PlayedPeaks();
  // The tone's own peak on both sides: full volume, centred.
  EXPECT_NEAR(peaks.left, 12000, 300);
  EXPECT_NEAR(peaks.right, 12000, 300);
}

TEST_F(ModifierSoundTest, WithNoWaitItFinishesAtItsFirstUpdateAndTheSoundPlaysOn) {
  Ref<ModifierSound> modifier(new ModifierSound("tone", "sounds", true));
  EXPECT_EQ(UpdatesUntilFinished(modifier.get(), sprite_.get(), 16), 1);
  modifier = nullptr;  // the owner lets go of a finished modifier at once
  EXPECT_NEAR(PlayedPeaks().left, 12000, 300);
}

TEST_F(ModifierSoundTest, AnAbsentOrUnloadedSoundOnAPlainNodeFinishesAtOnceInSilence) {
  for (const char* name : {"absent", "broken"}) {
    for (const bool noWait : {false, true}) {
      Ref<ModifierSound> modifier(new ModifierSound(name, "sounds", noWait));
      EXPECT_EQ(modifier->GetSound(), nullptr) << name;
      EXPECT_EQ(UpdatesUntilFinished(modifier.get(), sprite_.get(), 16), 1) << name;
      modifier->Update(16);  // a finished modifier stays quiet
    }
  }
  Ref<ModifierSound> untargeted(new ModifierSound("tone", "elsewhere", false));
  EXPECT_EQ(UpdatesUntilFinished(untargeted.get(), nullptr, 16), 1);
  EXPECT_EQ(PlayedPeaks().left, 0);
}

TEST_F(ModifierSoundTest, WithoutASampleItStartsTheTargetSoundNodeAndWaitsForIt) {
  Ref<SoundNode> node = MakeSoundNode("tone");
  Ref<ModifierSound> modifier(new ModifierSound("absent", "sounds", false));
  modifier->SetTarget(node.get());
  modifier->Update(50);
  EXPECT_EQ(node->GetUsers(), 1);
  EXPECT_NE(node->GetChannel(), -1);
  EXPECT_EQ(modifier->GetRemaining(), 50);
  EXPECT_FALSE(modifier->IsFinished());
  modifier->Update(50);
  EXPECT_TRUE(modifier->IsFinished());
  EXPECT_EQ(node->GetUsers(), 1) << "ending the play is left to the node";

  Ref<ModifierSound> quick(new ModifierSound("absent", "sounds", true));
  EXPECT_EQ(UpdatesUntilFinished(quick.get(), node.get(), 16), 1);
  EXPECT_EQ(node->GetUsers(), 2);
}

TEST_F(ModifierSoundWithoutDriverTest, WithoutSoundEveryKindFinishesAtOnce) {
  Ref<SoundNode> node = MakeSoundNode("tone");
  Ref<ModifierSound> onSprite(new ModifierSound("tone", "sounds", false));
  EXPECT_EQ(onSprite->GetSound(), nullptr);
  EXPECT_EQ(UpdatesUntilFinished(onSprite.get(), sprite_.get(), 16), 1);
  Ref<ModifierSound> onNode(new ModifierSound("tone", "sounds", false));
  EXPECT_EQ(UpdatesUntilFinished(onNode.get(), node.get(), 16), 1);
}

TEST(ModifierSound, WithoutAResourceManagerItHasNoSoundAndFinishesAtOnce) {
  ASSERT_EQ(ResourceManager::Instance(), nullptr);
  Ref<ModifierSound> modifier(new ModifierSound("tone", "sounds", false));
  EXPECT_EQ(modifier->GetSound(), nullptr);
  Ref<Sprite> sprite(new Sprite(0, 0, 10, 10));
  modifier->SetTarget(sprite.get());
  modifier->Update(16);
  EXPECT_TRUE(modifier->IsFinished());
}
