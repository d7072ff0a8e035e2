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

void Font::Load() {
  Ref<Surface32> picture = format_.empty() ? Ref<Surface32>() : LoadPicture();
  Ref<BitmapFont> font;
  if (picture) {
    font = new BitmapFont();
    // The storage mode goes to the description's own reader: the process-wide default
    // mode is never touched on this thread.
    font->Load(GetColor(), picture.get(), IsOnlyMask(), format_, PictureStorageMode());
  }
  SetSurface(picture.get());
  SetFont(font.get());
  if (!font) SetError(true);
  MarkLoaded();
}

Object* Font::Use() { return font_.get(); }

void Font::Reset() {
  SetFont(nullptr);
  Image::Reset();
}

bool Font::MatchesFile(const Resource* other) const {
  if (!Image::MatchesFile(other)) return false;
  const auto* font = static_cast<const Font*>(other);  // the same class, checked above
  return font->attached_ == attached_ && font->format_ == format_;
}
