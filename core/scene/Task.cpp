/*
 * Gives tasks empty default hooks, so a subclass overrides just what it needs.
 */
#include "core/scene/Task.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Task, Object)

Task::~Task() = default;

void Task::Start() {}
void Task::Update(int32_t) {}
void Task::OnRemoved() {}
void Task::SetActive(bool active) { active_ = active; }
