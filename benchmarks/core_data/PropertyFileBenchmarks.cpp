// Loading property files beside TinyXML's own LoadFile of the same file followed by a
// walk over every element and attribute, the least a reader of the tree does.

#include <tinyxml.h>

#include <string>

#include "benchmarks/support/SideBySide.h"
#include "core/storage/PropertyFile.h"

namespace {

// Compares loading a property file with letting TinyXML parse the same file and visiting the
// resulting tree. The walk counts 1 per element plus the lengths of attribute values and texts,
// recursing into child elements, so an element with the attribute value xy and the text hi gives
// 5. The sum only serves to keep the visit from being optimised away.
size_t Walk(const TiXmlElement* element) {
  size_t seen = 1;
  for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
    seen += a->ValueStr().size();
  }
  for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    if (const TiXmlElement* inner = child->ToElement()) {
      seen += Walk(inner);
    } else if (const TiXmlText* text = child->ToText()) {
      seen += text->ValueStr().size();
    }
  }
  return seen;
}

void BM_PropertyFileLoad_VsTinyXml(benchmark::State& state, const char* name) {
  const std::string path = std::string(ORBQUIZ_SOURCE_DIR "/media/properties/") + name;
  {
    // An untimed trial load, so a missing file is reported instead of measured. The braces release
    // it before the comparison.
    Ref<PropertyFile> file(new PropertyFile());
    file->SetStorageMode(kStoragePlainDisk);
    if (!file->Load(path)) {
      state.SkipWithError("the property file does not load");
      return;
    }
  }
  side_by_side::Compare(
      state,
      [&] {
        // A new object per pass, so nothing loaded earlier is reused.
        Ref<PropertyFile> file(new PropertyFile());
        file->SetStorageMode(kStoragePlainDisk);
        benchmark::DoNotOptimize(file->Load(path));
      },
      [&] {
        TiXmlDocument document;
        document.LoadFile(path);
        size_t seen = 0;
        // A document can hold several top-level nodes, so the loop takes each element among them.
        for (const TiXmlElement* top = document.FirstChildElement(); top;
             top = top->NextSiblingElement()) {
          seen += Walk(top);
        }
        benchmark::DoNotOptimize(seen);
      },
      1.2);
}
BENCHMARK_CAPTURE(BM_PropertyFileLoad_VsTinyXml, dynamic, "dynamic.xml");
BENCHMARK_CAPTURE(BM_PropertyFileLoad_VsTinyXml, board, "board.xml");

}  // namespace
