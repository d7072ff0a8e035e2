/*
 * Checks the reference counting, the Ref holder and the class records that the object framework
 * rests on. Counting tests use a probe that bumps an outside counter when destroyed, so the moment
 * of destruction can be seen. Class tests use a small hierarchy whose records name their bases,
 * and compare the framework's answers with those of the language.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "core/object/FaultReport.h"
#include "core/object/Object.h"
#include "core/object/Ref.h"

namespace {

// A small hierarchy shaped like the framework's: Object <- Base <- Middle <- Leaf,
// and Other beside it.
class Base : public Object {
  ORBQUIZ_CLASS_RECORD()
};
class Middle : public Base {
  ORBQUIZ_CLASS_RECORD()
};
class Leaf : public Middle {
  ORBQUIZ_CLASS_RECORD()
};
class Other : public Object {
  ORBQUIZ_CLASS_RECORD()
};
// Declares no record of its own: answers Middle's.
class Silent : public Middle {};

// Each record names the direct base, and these links are what lets IsKindOf climb from Leaf
// through Middle and Base to Object.
ORBQUIZ_DEFINE_CLASS_RECORD(Base, Object)
ORBQUIZ_DEFINE_CLASS_RECORD(Middle, Base)
ORBQUIZ_DEFINE_CLASS_RECORD(Leaf, Middle)
ORBQUIZ_DEFINE_CLASS_RECORD(Other, Object)

// Counts destructions so tests can see when Release destroys.
class Probe : public Object {
 public:
  explicit Probe(int* destroyed) : destroyed_(destroyed) {}
  ~Probe() override { ++*destroyed_; }

 private:
  // Not owned: the counter must outlive the probe, because the destructor writes to it.
  int* destroyed_;
};

}  // namespace

TEST(Object, CountStartsAtZeroAndLastReleaseDestroys) {
  int destroyed = 0;
  Probe* probe = new Probe(&destroyed);
  EXPECT_EQ(probe->RefCount(), 0);
  probe->AddRef();
  probe->AddRef();
  probe->Release();
  EXPECT_EQ(probe->RefCount(), 1);
  EXPECT_EQ(destroyed, 0);
  probe->Release();
  EXPECT_EQ(destroyed, 1);
}

#ifdef NDEBUG
TEST(Object, AReleaseWithoutItsAddRefIsReportedOnceAndIgnored) {
  // Static, so that the lambda below can use it without a capture and still convert to a plain
  // function pointer.
  static std::vector<std::string> reports;
  reports.clear();
  SetFaultReporter([](const char* text) { reports.emplace_back(text); });
  int destroyed = 0;
  Probe* probe = new Probe(&destroyed);
  probe->Release();
  // The second unmatched release is ignored too but adds no report, so the total checked below
  // stays at one.
  probe->Release();
  EXPECT_EQ(probe->RefCount(), 0);
  EXPECT_EQ(destroyed, 0);
  // Counting still works as before.
  probe->AddRef();
  EXPECT_EQ(probe->RefCount(), 1);
  probe->Release();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(reports.size(), 1u);
  // The reporter is global state, so it is taken out again before other tests run.
  SetFaultReporter(nullptr);
}
#endif

TEST(Object, ToStringPrintsTheFullAddressInDecimal) {
  Object object;
  char expected[64];
  std::snprintf(expected, sizeof expected, "Address: %" PRIdPTR "; ",
                reinterpret_cast<intptr_t>(&object));
  EXPECT_EQ(object.ToString(), expected);
}

TEST(Ref, HoldsReleasesAndSurvivesSelfAssignment) {
  int destroyed = 0;
  {
    Ref<Probe> a(new Probe(&destroyed));
    EXPECT_EQ(a->RefCount(), 1);
    Ref<Probe> b = a;
    EXPECT_EQ(a->RefCount(), 2);
    // The count must stay at two: adding without releasing would give three, releasing without
    // adding one.
    a = a;
    EXPECT_EQ(a->RefCount(), 2);
    b = nullptr;
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
  Ref<Probe> empty;
  // Both assignments start from an empty Ref, so there is no target to count or release.
  empty = empty;
  empty = nullptr;
  EXPECT_FALSE(empty);
}

TEST(Ref, AssignmentStoresTheNewTargetBeforeTheOldOneDies) {
  // Code that runs while the old target is destroyed must not see it through the Ref.
  struct Watcher : Object {
    Watcher(Ref<Object>* holder, Object** seen) : holder(holder), seen(seen) {}
    // Records what the holder points to at the very moment this object dies.
    ~Watcher() override { *seen = holder->get(); }
    Ref<Object>* holder;
    Object** seen;
  };
  Ref<Object> holder;
  Object* seenAtDeath = nullptr;
  holder = new Watcher(&holder, &seenAtDeath);
  Ref<Object> replacement(new Object());
  // The holder has the only reference to the Watcher, so its destructor runs inside this
  // assignment. If the old target were released before the new one was stored, the destructor
  // would see the dying Watcher itself.
  holder = replacement;
  EXPECT_EQ(seenAtDeath, replacement.get());
}

TEST(ClassRecord, IsKindOfFollowsTheBases) {
  static_assert(std::is_base_of_v<Base, Leaf> && std::is_base_of_v<Object, Leaf>);
  EXPECT_TRUE(IsKindOf(Leaf::StaticClassId(), Leaf::StaticClassId()));
  EXPECT_TRUE(IsKindOf(Leaf::StaticClassId(), Base::StaticClassId()));
  EXPECT_TRUE(IsKindOf(Leaf::StaticClassId(), Object::StaticClassId()));
  // The relation runs one way: a derived class is a kind of its base, but not the reverse.
  EXPECT_FALSE(IsKindOf(Base::StaticClassId(), Leaf::StaticClassId()));
  EXPECT_FALSE(IsKindOf(Leaf::StaticClassId(), Other::StaticClassId()));
  EXPECT_FALSE(IsKindOf(Object::StaticClassId(), Base::StaticClassId()));
}

TEST(ClassRecord, AgreesWithTheLanguageOnASampleHierarchy) {
  Leaf leaf;
  Middle middle;
  Other other;
  Silent silent;
  Object* objects[] = {&leaf, &middle, &other, &silent};
  // dynamic_cast supplies the expected answers, so four objects against four classes give sixteen
  // comparisons without a table written by hand.
  for (Object* object : objects) {
    EXPECT_EQ(IsKindOf<Base>(object), dynamic_cast<Base*>(object) != nullptr);
    EXPECT_EQ(IsKindOf<Middle>(object), dynamic_cast<Middle*>(object) != nullptr);
    EXPECT_EQ(IsKindOf<Leaf>(object), dynamic_cast<Leaf*>(object) != nullptr);
    EXPECT_EQ(IsKindOf<Other>(object), dynamic_cast<Other*>(object) != nullptr);
  }
  // Without a record of its own, the class cannot be told from Middle by its id.
  EXPECT_EQ(silent.ClassId(), Middle::StaticClassId());
  EXPECT_EQ(ObjectCast<Base>(&leaf), &leaf);
  // A cast to a class the object is not a kind of gives null, so callers must check the result.
  EXPECT_EQ(ObjectCast<Base>(&other), nullptr);
  EXPECT_FALSE(IsKindOf<Base>(nullptr));
}
