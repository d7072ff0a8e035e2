/*
 * Checks how a sound node counts its users, when it starts a new channel and how it pans. The
 * nodes find their samples by name through the resource manager, so most tests first load the
 * section "sounds" and then build nodes on it. The node's time moves only through Update, which
 * lets the tests step over its limits exactly, while the library plays in real time. The expected
 * channels and pans are compared with what the library reports.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "os/fmod/Fmod.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundClasses.h"
#include "platform/sound/SoundNode.h"
#include "tests/platform/sound/SoundFixture.h"
#include "tests/support/ScopedCurrentFolder.h"

namespace {

// The values are handed to the node, and the caller adds the node to a section; nothing here
// deletes them.
PropertyNode* SoundResource(const std::string& name, const std::string& file) {
  PropertyNode* node = new PropertyNode(name, "Sound");
  node->Add(new PropertyValue("file", file, Typing::Untyped));
  node->Add(new PropertyValue("volumemultiplier", "1.0", Typing::Untyped));
  return node;
}

// Sound nodes over the section "sounds": "tone" lasts 1000 ms, "blip" 10 ms.
class SoundNodeTest : public SoundDeviceFixture {
 protected:
  void SetUp() override {
    SoundDeviceFixture::SetUp();
    RegisterSoundClasses();
    // From here on relative names such as "tone.wav" lie in the temporary folder, so the files
    // must be written after this line.
    folder_ = std::make_unique<ScopedCurrentFolder>(dir_.Path());
    WriteToneWav("tone.wav", 44100);
    WriteToneWav("blip.wav", 441);
    manager_ = ResourceManager::Create();
    ASSERT_NE(manager_, nullptr);
    manager_->Activate();
  }
  // Undoes SetUp backwards: the manager with its samples goes while the sound device still exists,
  // and the device goes last.
  void TearDown() override {
    ResourceManager::Shutdown();
    ObjectFactory::ReleaseInstance();
    folder_.reset();
    SoundDeviceFixture::TearDown();
  }

  // Kept out of SetUp so that a test can build a node before its section is there. A failed
  // assertion ends only this helper, not the test that called it.
  void LoadSounds() {
    Ref<PropertyNode> section(new PropertyNode("", "Section"));
    section->Add(new PropertyValue("name", "sounds", Typing::Untyped));
    section->Add(SoundResource("tone", "tone.wav"));
    section->Add(SoundResource("blip", "blip.wav"));
    Ref<ResourceSection> made(new ResourceSection(section.get()));
    manager_->AddSection(made.get());
    ASSERT_TRUE(manager_->LoadSection("sounds"));
    // The load is a request served in the background; the test waits for it up to ten seconds.
    ASSERT_TRUE(manager_->WaitForRequested(10000));
  }

  // A node of the sample with the given further keys (name, value pairs).
  Ref<SoundNode> Node(const std::string& sound,
                      std::initializer_list<std::pair<const char*, const char*>> keys = {}) {
    Ref<PropertyNode> node(new PropertyNode("n", "SoundNode"));
    node->Add(new PropertyValue("sound", sound, Typing::Untyped));
    node->Add(new PropertyValue("section", "sounds", Typing::Untyped));
    for (const auto& [key, value] : keys) {
      node->Add(new PropertyValue(key, std::string(value), Typing::Untyped));
    }
    Ref<SoundNode> made(static_cast<SoundNode*>(SoundNode::Create(node.get())));
    return made;
  }

  ResourceManager* manager_ = nullptr;
  std::unique_ptr<ScopedCurrentFolder> folder_;
};

}  // namespace

TEST_F(SoundNodeTest, ASecondPlayWithinTheStartIntervalIsCountedButNotStarted) {
  LoadSounds();
  Ref<SoundNode> node = Node("tone");
  const int first = node->Play(false, false, 255, 128);
  ASSERT_NE(first, -1);
  node->Update(100);
  // 100 ms after the start the play is only counted: it answers the running channel and the users
  // rise to 2.
  EXPECT_EQ(node->Play(false, false, 255, 128), first);
  EXPECT_EQ(node->GetUsers(), 2);
  // Now 250 ms have passed since the first start, which is enough for a new channel.
  node->Update(150);
  const int second = node->Play(false, false, 255, 128);
  EXPECT_NE(second, first);
  EXPECT_NE(second, -1);
  EXPECT_TRUE(FSOUND_IsPlaying(first)) << "a restart leaves the earlier play running";
  EXPECT_EQ(node->GetUsers(), 3);
}

TEST_F(SoundNodeTest, ALoopedNodeAtItsLimitIsNeverRestartedAndAForcedRestartAlwaysIs) {
  LoadSounds();
  Ref<SoundNode> looped = Node("tone", {{"looped", "0"}});
  EXPECT_TRUE(looped->IsLooped()) << "any text but \"false\" reads as true";
  const int channel = looped->Play(false, false, 255, 128);
  // After 900 ms an ordinary node would have started a new channel; the looped one answers its old
  // one.
  looped->Update(900);
  EXPECT_EQ(looped->Play(false, false, 255, 128), channel);
  // No time passes between the two plays and the limit is one user, yet the second play gets a
  // channel of its own.
  Ref<SoundNode> forced = Node("tone", {{"forcedrestart", "yes"}, {"maxusers", "1"}});
  const int a = forced->Play(false, false, 255, 128);
  const int b = forced->Play(false, false, 255, 128);
  EXPECT_NE(a, b);
}

TEST_F(SoundNodeTest, StopEndsOnePlayAndStopsTheChannelWithTheLast) {
  LoadSounds();
  Ref<SoundNode> node = Node("tone");
  const int channel = node->Play(false, false, 255, 128);
  // Falls within the start interval, so both plays share one channel.
  node->Play(false, false, 255, 128);
  EXPECT_FALSE(node->Stop(false));
  EXPECT_EQ(node->GetUsers(), 1);
  EXPECT_TRUE(FSOUND_IsPlaying(channel));
  // Stop answers true only when it ends the last play and with it the channel. A further Stop
  // finds no play and answers false.
  EXPECT_TRUE(node->Stop(false));
  EXPECT_EQ(node->GetChannel(), -1);
  EXPECT_FALSE(FSOUND_IsPlaying(channel));
  EXPECT_FALSE(node->Stop(false));
}

TEST_F(SoundNodeTest, APlayEndsAfterTheSamplesLength) {
  LoadSounds();
  Ref<SoundNode> node = Node("tone");
  node->Play(false, false, 255, 128);
  // One millisecond short of the tone's 1000 ms the play still counts; the next one ends it.
  node->Update(999);
  EXPECT_EQ(node->GetUsers(), 1);
  node->Update(1);
  EXPECT_EQ(node->GetUsers(), 0);
  EXPECT_EQ(SampleLengthMs(*node), 1000u);
}

// The limits are texts because they are passed on as property values.
struct PanCase {
  int32_t x;
  const char* min;
  const char* max;
  int pan;
};

class SoundNodePanTest : public SoundNodeTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(SoundNodePanTest, ScreenPanningFollowsThePositionWithinTheLimits) {
  LoadSounds();
  const PanCase& c = GetParam();
  Ref<SoundNode> node =
      Node("tone", {{"screenpospanning", "true"}, {"panminvalue", c.min}, {"panmaxvalue", c.max}});
  const int channel = node->Play(false, true, 255, 128);
  node->SetX(c.x);
  // The pan is compared after an update, in the node as well as in the library's channel.
  node->Update(1);
  EXPECT_EQ(node->GetPanning(), c.pan);
  EXPECT_EQ(FSOUND_GetPan(channel), c.pan);
}

// The window is 640 pixels wide, so x = 0 gives the minimum and x = 640 the maximum. Half way
// between 0 and 255 is 127.5, which comes out as 128. Positions outside the window, -10 and 700,
// take the nearer limit.
INSTANTIATE_TEST_SUITE_P(Cases, SoundNodePanTest,
                         ::testing::Values(PanCase{0, "64", "192", 64},
                                           PanCase{640, "64", "192", 192},
                                           PanCase{320, "0", "255", 128},
                                           PanCase{-10, "0", "255", 0},
                                           PanCase{700, "0", "255", 255}));

TEST_F(SoundNodeTest, WithoutAWindowWidthScreenPanningKeepsThePan) {
  LoadSounds();
  // The position is taken relative to the width, so a width of 0 must not be divided by.
  window_.width = 0;
  Ref<SoundNode> node = Node("tone", {{"screenpospanning", "1"}, {"panning", "40"}});
  node->Play(false, false, 255, 40);
  node->SetX(100);
  node->Update(1);
  EXPECT_EQ(node->GetPanning(), 40);
}

TEST_F(SoundNodeTest, ANodeBuiltBeforeItsSectionLoadedPlaysOnceItHas) {
  Ref<SoundNode> node = Node("tone", {{"volume", "256"}});
  EXPECT_EQ(node->GetVolume(), 0) << "volumes are kept in 8 bits";
  EXPECT_EQ(node->GetSample(), nullptr);
  // No sample is known yet, so the play fails with -1. The node isn't spoilt by that: the same
  // call succeeds after the section has loaded, without building the node again.
  EXPECT_EQ(node->Play(true, false, 255, 128), -1);
  EXPECT_EQ(SampleLengthMs(*node), 0u);
  LoadSounds();
  EXPECT_NE(node->Play(true, false, 255, 128), -1);
  EXPECT_EQ(SampleLengthMs(*node), 1000u);
}

TEST_F(SoundNodeTest, AStaleChannelNeverTouchesTheSoundThatReusedIt) {
  LoadSounds();
  Ref<SoundNode> node = Node("tone", {{"screenpospanning", "true"}});
  const int old = node->Play(false, false, 255, 128);
  // Ends the sound behind the node's back, so the node still holds the old handle.
  ASSERT_TRUE(FSOUND_StopSound(old));  // as when the play ends by itself
  auto* other = static_cast<SoundSample*>(ResourceManager::GetResource("sounds", "blip"));
  ASSERT_NE(other, nullptr);
  const int reused = other->Play(255, 128, true);
  ASSERT_NE(reused, -1);
  // The low 12 bits of a handle are the channel's number; the rest tells successive plays on it
  // apart.
  ASSERT_EQ(reused & 0xFFF, old & 0xFFF) << "the same channel, under a new handle";
  node->SetX(0);
  // Both the panning of this update and the release of the node below act on the node's channel.
  // With the stale handle neither may reach the new sound, which must keep playing at pan 128.
  node->Update(1);
  node = nullptr;
  EXPECT_TRUE(FSOUND_IsPlaying(reused));
  EXPECT_EQ(FSOUND_GetPan(reused), 128);
}

TEST_F(SoundNodeTest, TheFactoryMakesTheSoundKinds) {
  // The kinds were registered by SetUp; TearDown releases the factory, so each test registers them
  // anew.
  ObjectFactory* factory = ObjectFactory::Instance();
  for (const char* name : {"Sound", "Stream", "SoundNode"}) {
    EXPECT_TRUE(factory->IsRegistered(name)) << name;
  }
}
