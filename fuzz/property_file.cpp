// Property files as the game reads them from disk: plain, or (built with
// ORBQUIZ_FUZZ_SCRAMBLED) scrambled, the input being the stored file "name.!". Whatever
// loads and saves must save the same bytes again after it is loaded back.
#include "core/CoreClasses.h"
#include "core/object/Ref.h"
#include "core/properties/GlobalVariables.h"
#include "core/storage/PropertyFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

#ifdef ORBQUIZ_FUZZ_SCRAMBLED
constexpr StorageMode kMode = kStorageScrambledDisk;
#else
constexpr StorageMode kMode = kStoragePlainDisk;
#endif

// The file as Save wrote it; empty when nothing was saved.
std::string Saved(PropertyFile* file, const std::string& path, StorageMode mode) {
  file->SetSavePath(path);
  if (!file->Save()) return std::string();
  return ReadBytes(StorageFileName(mode, path));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchFolder();
  GlobalVariables::Create();
  RegisterCoreClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const StorageMode mode = kMode;
  const std::string input = "input.xml";
  WriteBytes(StorageFileName(mode, input), data, size);
  Ref<PropertyFile> file(new PropertyFile());
  file->SetStorageMode(mode);
  if (!file->Load(input)) return 0;
  const std::string first = Saved(file.get(), "first.xml", mode);
  if (first.empty()) return 0;

  Ref<PropertyFile> again(new PropertyFile());
  again->SetStorageMode(mode);
  Check(again->Load("first.xml"), "a saved property file loads");
  Check(Saved(again.get(), "second.xml", mode) == first,
        "a saved property file saves the same again");
  return 0;
}
