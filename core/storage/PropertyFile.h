#pragma once
// A property tree read from one or more XML files, and written back as one.

#include <string>
#include <vector>

#include "core/properties/PropertyNode.h"
#include "core/storage/StorageMode.h"

class TiXmlElement;
class TiXmlNode;

class PropertyFile : public PropertyNode {
  ORBQUIZ_CLASS_RECORD()
 public:
  // The root node (no name, type name "root"); a non-empty file name starts the list.
  explicit PropertyFile(const std::string& fileName = std::string());
  ~PropertyFile() override;

  void AddFile(const std::string& fileName) { files_.push_back(fileName); }
  const std::vector<std::string>& Files() const { return files_; }
  // 0 (the default mode) after construction.
  void SetStorageMode(StorageMode mode) { mode_ = mode; }
  StorageMode GetStorageMode() const { return mode_; }
  void SetSavePath(const std::string& path) { savePath_ = path; }
  const std::string& GetSavePath() const { return savePath_; }

  // Loads every listed file in order; a file that fails adds nothing.
  void LoadAll();
  // Adds the properties of every element below the file's top-level elements; a later
  // property replaces a same-named one. False, with nothing added, when the file cannot
  // be read or is not well-formed XML.
  bool Load(const std::string& fileName);
  // True when the file can be read and parsed in this object's storage mode.
  bool CanLoad(const std::string& fileName) const;
  // The property made from the element and everything below it; no holder yet.
  PropertyAbstract* ParseElement(const TiXmlElement* element);

  // Writes the tree as the element "root" to the save path, scrambled in mode 3, so
  // that the old file is replaced only by a complete new one. False, with the old file
  // as it was, when nothing was written: no save path, an archive mode (it could never
  // be read back), a tree with a tag or attribute name that is not an XML name (it would
  // not read back), or a failed write.
  bool Save();
  // Appends the property to the XML node: an untyped value as an attribute when
  // `asAttribute` is set, anything else as an element.
  virtual void WriteNode(PropertyAbstract* property, TiXmlNode* parent, bool asAttribute);

 private:
  std::vector<std::string> files_;
  StorageMode mode_ = kStorageDefault;
  std::string savePath_;
};
