#pragma once
// The settings singleton: loads the player's settings from the registry at start-up and
// writes them back, one registry value a setting under the game's key.

#include <memory>
#include <string>

#include "core/object/Object.h"
#include "core/object/ProcessWide.h"
#include "core/profiles/GameSettings.h"
#include "core/properties/PropertyNode.h"

class SettingsStore : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Creates the store for `settings`, which it owns from now on (null gives the game's
  // defaults), takes the first reference, sets the registry path to the game's key and
  // loads the registry over the settings. An earlier store is released first.
  static SettingsStore* Create(GameSettings* settings);
  static SettingsStore* Get() { return instance_; }
  // Drops the singleton's reference without saving.
  static void ReleaseInstance();

  ~SettingsStore() override;

  // Writes the six settings, every one on every call, in one replacement of the key's
  // values (all six or none); the three flags are never written. False when they could
  // not be written; the next save tries again.
  virtual bool Save();
  // Reads the values of the game's key into the settings and the flags. A missing key
  // leaves everything as it was. Afterwards shutdowncorrect is false: when the registry
  // already said false, full screen is switched off.
  virtual void LoadRegistry();
  // The settings into the node, then the three flags as untyped "true" or "false".
  virtual void WriteFlags(PropertyNode* node) const;
  // The settings from the node, then each flag the node holds: off when its text is
  // empty, "false" or "0", on otherwise.
  virtual void ReadFlags(PropertyNode* node);

  // Every "/" becomes "\".
  void SetRegistryPath(const std::string& path);

  GameSettings* GetSettings() const { return settings_.get(); }
  const std::string& GetRegistryPath() const { return registryPath_; }
  bool GetDontUseRegistry() const { return dontUseRegistry_; }
  bool GetShutdownCorrect() const { return shutdownCorrect_; }
  bool GetFatalError() const { return fatalError_; }

 private:
  template <class T, class... Args>
  friend T* CreateProcessWide(T*& instance, Args&&... args);

  explicit SettingsStore(GameSettings* settings);

  static SettingsStore* instance_;

  std::unique_ptr<GameSettings> settings_;
  std::string registryPath_;
  bool dontUseRegistry_ = false;
  bool shutdownCorrect_ = true;
  bool fatalError_ = false;
};
