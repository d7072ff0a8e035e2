#include "core/properties/PropertyNameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "core/crypto/Random.h"
#include "core/properties/PropertyValue.h"

namespace {

// Random sets, inserts, replacements, removals, clears and reservations across the change from
// the short list to the hash table and back, against the hash map the index replaced.
TEST(PropertyNameIndex, AgreesWithAHashMapThroughGrowthAndShrinking) {
  std::vector<Ref<PropertyAbstract>> values;
  for (int i = 0; i < 40; ++i) values.emplace_back(new PropertyValue("v", i));
  Random random(1407, 0);
  PropertyNameIndex index;
  std::unordered_map<std::string, PropertyAbstract*> plain;
  for (int step = 0; step < 20000; ++step) {
    // Few names at first, more later, so both forms are reached many times.
    const int names = step % 4000 < 2000 ? 10 : 30;
    const std::string name = "n" + std::to_string(random.NextInt(names));
    const int op = random.NextInt(100);
    PropertyAbstract* value = values[static_cast<size_t>(random.NextInt(40))].get();
    if (op < 30) {
      index.Set(name, value);
      plain[name] = value;
    } else if (op < 50) {
      ASSERT_EQ(index.Insert(name, value), plain.try_emplace(name, value).second) << step;
    } else if (op < 85) {
      index.Erase(name);
      plain.erase(name);
    } else if (op < 86) {
      index.Clear();
      plain.clear();
    } else {
      index.Reserve(static_cast<size_t>(random.NextInt(12)));
    }
    for (int n = 0; n < 30; ++n) {
      const std::string probe = "n" + std::to_string(n);
      auto found = plain.find(probe);
      ASSERT_EQ(index.Find(probe), found == plain.end() ? nullptr : found->second) << step;
      ASSERT_EQ(index.Contains(probe), found != plain.end()) << step;
    }
  }
}

}  // namespace
