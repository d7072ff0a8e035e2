/*
 * Builds a bitmap font from a picture and a description file. MakeFont does the slow work without
 * touching the published surface or font; Prepare can run it early, and Load takes that result or
 * runs it then. SetSurface and SetFont publish the two parts before the resource is marked loaded.
 */
#include "platform/graphics/Font.h"

#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Font, Image)

Font::Font(PropertyNode* node) : Image(node) {
  if (node == nullptr) node = DUMMY_NODE;
  size_ = node->GetInt("size", 0);
  attached_ = node->GetString("attached", "");
  format_ = node->GetString("format", "");
}

Font::~Font() = default;

Object* Font::Create(PropertyNode* node) { return new Font(node); }

std::string Font::ToString() const {
  // Image::ToString takes the same mutex while it is held here, so the mutex must allow nested
  // locking by one thread.
  MutexLock lock(ResourceManager::QueueMutex());
  return Image::ToString() + "Object: " + (GetSurface() ? "not 0" : "NULL") +
         "; Font Size: " + std::to_string(size_) + "; Attached File: " + attached_ +
         "; Format File: " + format_ + "; ";
}

void Font::SetFont(BitmapFont* font) {
  // Game code reaches the font only under this mutex.
  MutexLock lock(ResourceManager::QueueMutex());
  font_ = font;
}

Font::Made Font::MakeFont() {
  Made made;
  // Without a format the picture is not read either, so Load publishes neither part.
  if (format_.empty()) return made;
  made.picture = LoadPicture();
  if (!made.picture) return made;
  made.font = new BitmapFont();
  // The storage mode goes to the description's own reader: the process-wide default
  // mode is never touched on this thread.
  made.font->Load(GetColor(), made.picture.get(), IsOnlyMask(), format_, PictureStorageMode());
  return made;
}

void Font::Prepare() {
  prepared_.Prepare([this] { return MakeFont(); });
}

void Font::Load() {
  const Made made = prepared_.Take([this] { return MakeFont(); });
  SetSurface(made.picture.get());
  SetFont(made.font.get());
  // MakeFont creates no font without a picture, so this one test covers both failures. The error
  // is set before MarkLoaded.
  if (!made.font) SetError(true);
  MarkLoaded();
}

Object* Font::Use() { return font_.get(); }

void Font::Reset() {
  // Dropping the prepared result makes the next Load build the font afresh.
  prepared_.Reset();
  SetFont(nullptr);
  Image::Reset();
}

bool Font::MatchesFile(const Resource* other) const {
  if (!Image::MatchesFile(other)) return false;
  const auto* font = static_cast<const Font*>(other);  // the same class, checked above
  return font->attached_ == attached_ && font->format_ == format_;
}
