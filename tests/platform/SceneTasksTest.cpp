#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "core/scene/AnimationTree.h"
#include "platform/CleanupTask.h"
#include "platform/UpdateTask.h"

namespace {

using Log = std::vector<std::string>;

class LoggingNode : public GameNode {
 public:
  LoggingNode(std::string name, Log* log) : log_(log) { SetName(std::move(name)); }
  ~LoggingNode() override {
    if (log_ != nullptr) log_->push_back("~" + GetName());
  }
  void Update(int32_t) override {
    if (log_ != nullptr) log_->push_back(GetName());
    if (onUpdate) onUpdate();
  }
  std::function<void()> onUpdate;

 private:
  Log* log_;
};

// Counts its updates; never finishes.
class CountingModifier : public Modifier {
 public:
  void Update(int32_t) override { ++updates; }
  int updates = 0;
};

std::string Children(GameNode* node) {
  std::string names;
  for (GameNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    names += child->GetName();
  }
  return names;
}

class SceneTasksTest : public ::testing::Test {
 protected:
  LoggingNode* Add(GameNode* parent, const std::string& name) {
    auto* node = new LoggingNode(name, &log);
    parent->AddChild(node);
    return node;
  }
  Log log;
  Ref<LoggingNode> root{new LoggingNode("R", &log)};
};

}  // namespace

TEST_F(SceneTasksTest, UpdateRunsLiveNodesParentsFirstThenTheAnimationTree) {
  LoggingNode* a = Add(root.get(), "a");
  Add(a, "a1");
  LoggingNode* b = Add(root.get(), "b");
  Add(b, "b1");
  LoggingNode* c = Add(root.get(), "c");
  Add(c, "c1");
  b->SetSuspended(true);
  c->SetFinished(true);
  // Visibility plays no part in updating.
  a->SetVisible(false);
  root->SetSuspended(true);
  Ref<AnimationTree> tree(new AnimationTree());
  auto* counting = new CountingModifier();
  counting->SetTarget(root.get());
  counting->AppendTo(tree.get());
  Ref<UpdateTask> task(new UpdateTask(root.get(), tree.get()));
  task->Update(16);
  EXPECT_EQ(log, (Log{"R", "a", "a1"}));
  EXPECT_EQ(counting->updates, 1);
}

TEST_F(SceneTasksTest, UpdateSurvivesNodesThatLeaveAndReleaseThemselves) {
  LoggingNode* a = Add(root.get(), "a");
  LoggingNode* b = Add(root.get(), "b");
  Add(root.get(), "c");
  // b takes itself out and drops the tree's reference during its own update.
  b->onUpdate = [b] {
    b->Detach();
    b->Release();
  };
  // a adds a node behind the last one, which runs in the same pass.
  a->onUpdate = [&] {
    a->onUpdate = nullptr;
    Add(root.get(), "d");
  };
  Ref<UpdateTask> task(new UpdateTask(root.get(), nullptr));
  task->Update(16);
  EXPECT_EQ(log, (Log{"R", "a", "b", "~b", "c", "d"}));
  EXPECT_EQ(Children(root.get()), "acd");
}

TEST_F(SceneTasksTest, CleanupKeepsTheSiblingChainLikeAListErase) {
  const std::vector<std::vector<int>> finishedSets{{0},    {2},       {4},
                                                   {0, 4}, {1, 2, 3}, {0, 1, 2, 3, 4}};
  for (const std::vector<int>& finished : finishedSets) {
    Ref<GameNode> parent(new GameNode());
    std::list<std::string> model;
    std::vector<GameNode*> nodes;
    for (int i = 0; i < 5; ++i) {
      auto* node = new GameNode();
      node->SetName(std::string(1, static_cast<char>('a' + i)));
      parent->AddChild(node);
      nodes.push_back(node);
      model.push_back(node->GetName());
    }
    for (int i : finished) {
      nodes[i]->SetFinished(true);
      model.remove(nodes[i]->GetName());
    }
    Ref<CleanupTask> task(new CleanupTask(parent.get(), nullptr));
    task->Update(0);
    std::string expected;
    for (const std::string& name : model) expected += name;
    EXPECT_EQ(Children(parent.get()), expected);
  }
}

TEST_F(SceneTasksTest, CleanupReleasesFinishedSubtreesButNeverTheRoot) {
  LoggingNode* a = Add(root.get(), "a");
  Add(a, "a1");
  LoggingNode* b = Add(root.get(), "b");
  LoggingNode* b1 = Add(b, "b1");
  LoggingNode* c = Add(root.get(), "c");
  a->SetFinished(true);
  b1->SetFinished(true);
  root->SetFinished(true);
  // Destroying a also takes c out of the tree: the walk must not step onto it.
  struct Dropper : GameNode {
    GameNode* victim = nullptr;
    ~Dropper() override {
      if (victim != nullptr) {
        victim->Detach();
        victim->Release();
      }
    }
  };
  auto* dropper = new Dropper();
  dropper->victim = c;
  a->AddChild(dropper);
  Ref<AnimationTree> tree(new AnimationTree());
  Ref<CleanupTask> task(new CleanupTask(root.get(), tree.get()));
  task->Update(0);
  EXPECT_EQ(Children(root.get()), "b");
  EXPECT_EQ(Children(b), "");
  // a goes with its children, the last first; c went with them, before its turn.
  EXPECT_EQ(log, (Log{"~a", "~c", "~a1", "~b1"}));
  EXPECT_TRUE(root->IsFinished());
  EXPECT_EQ(root->RefCount(), 2);  // the test's and the task's
  EXPECT_EQ(root->GetFirstChild(), b);
}
