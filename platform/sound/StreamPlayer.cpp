/*
 * Holds the state of a music stream, closes its library handle at the end, reads its sync points
 * and sets up fades that are stepped elsewhere.
 */
#include "platform/sound/StreamPlayer.h"

#include <cmath>

#include "core/object/Ref.h"
#include "core/storage/PropertyFile.h"
#include "platform/sound/SoundDevice.h"

ORBQUIZ_DEFINE_CLASS_RECORD(StreamPlayer, Object)

StreamPlayer::StreamPlayer(FSOUND_STREAM* handle) : stream(handle) {}

StreamPlayer::~StreamPlayer() { FSOUND_Stream_Close(stream); }

bool StreamPlayer::LoadSyncPoints() {
  Ref<PropertyFile> file(new PropertyFile(syncPointsFile));
  file->LoadAll();
  for (const Ref<PropertyAbstract>& element : file->GetVector("SyncPoints")->Children()) {
    PropertyNode* node = element->AsNode();
    // Elements without a "value" are skipped. The rest are appended, so a second call would add
    // them again.
    if (node != nullptr && node->HasChild("value")) {
      syncPoints.push_back(node->GetValue("value")->ToInt());
    }
  }
  return true;
}

void StreamPlayer::StartFade(float from, float to, int32_t ms) {
  if (!SoundAvailable.load()) return;
  fadeLevel = from;
  fadeTarget = to;
  // The step is a size per millisecond without a sign: 1.0 to 0.0 over 500 ms gives 0.002. The
  // floor of 1 ms keeps a zero time from dividing by zero.
  fadeStep = std::fabs(to - from) / static_cast<float>(ms > 1 ? ms : 1);
}
