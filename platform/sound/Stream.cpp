/*
 * Turns a resource description into a StreamPlayer: the constructor reads the settings, Load
 * copies them into a new player, and Reset drops that player again.
 */
#include "platform/sound/Stream.h"

#include "core/storage/Folders.h"
#include "os/kernel32/Files.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Stream, Resource)

namespace {

// The empty name is refused explicitly, because its path would be the folder itself.
bool InCurrentFolder(const std::string& name) {
  const std::string path = GetCurrentDir() + "/" + name;
  return !name.empty() && OpenFile(path.c_str(), OF_EXIST) != HFILE_ERROR;
}

}  // namespace

Stream::Stream(PropertyNode* node) : Resource(node) {
  if (node == nullptr) return;
  if (node->HasChild("syncpointsfile")) syncPointsFile_ = node->GetString("syncpointsfile", "");
  if (node->HasChild("volumemultiplier")) {
    volumeMultiplier_ = node->GetValue("volumemultiplier")->ToFloat();
  }
  if (node->HasChild("panning")) {
    panning_ = static_cast<uint8_t>(node->GetValue("panning")->ToInt() & 0xFF);
  }
}

Stream::~Stream() = default;

std::string Stream::ToString() const {
  return Resource::ToString() + "Object: " + (player_ ? "not 0" : "NULL") +
         "; FileName: " + File() + "; SyncPointsFileName: " + syncPointsFile_;
}

void Stream::Reset() {
  player_ = nullptr;
  Resource::Reset();
}

void Stream::Load() {
  // Made before the files are looked for, so Use has a player to return even when the stream file
  // is missing.
  player_ = new StreamPlayer(nullptr);
  if (InCurrentFolder(File())) {
    player_->streamFile = File();
    player_->volumeMultiplier = volumeMultiplier_;
    player_->pan = panning_;
    // Sync points are looked for only beside an existing stream file; a missing one is no error.
    if (InCurrentFolder(syncPointsFile_)) {
      player_->syncPointsFile = syncPointsFile_;
      if (!player_->LoadSyncPoints()) SetError(true);
    }
  }
  MarkLoaded();
}
