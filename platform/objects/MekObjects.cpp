// The object model's meta objects and dictionary: process-wide tables filled when libraries load and read when
// models load, under one lock.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/objects/MekDictionary.h"

namespace {

// Orders (interface, component) keys, and finds them from two texts without making strings: a lookup must not need
// the heap, which may be refused just when an adapter is asked for.
struct KeyOrder {
  using is_transparent = void;
  using Texts = std::pair<std::string_view, std::string_view>;
  // Both overloads reduce a key to a pair of views, so stored strings and lookup texts compare
  // alike. The views borrow the characters and last only for the comparison.
  static Texts View(const std::pair<std::string, std::string>& key) { return {key.first, key.second}; }
  static Texts View(const Texts& texts) { return texts; }
  template <class Left, class Right>
  bool operator()(const Left& left, const Right& right) const {
    // The interface decides first and the component breaks ties: (I, B) comes before (J, A).
    return View(left) < View(right);
  }
};

// Every table is read and written under _Lock. The maps sort by name, so _Order alone remembers
// the order of registration; entries are never removed, and each pair in _Order also has its
// creator in _Creators.
struct Tables {
  std::mutex _Lock;
  std::map<std::string, std::unique_ptr<MekMetaObject>, std::less<>> _MetaObjects;
  std::vector<std::pair<std::string, std::string>> _Order;  // interface, component
  std::map<std::pair<std::string, std::string>, MekBOACreator, KeyOrder> _Creators;
  std::map<std::pair<std::string, std::string>, MekTieCreator, KeyOrder> _TieCreators;
};

// Built on the first call, so a library that registers from a static initialiser finds the tables
// ready whatever the order of initialisation.
Tables& TheTables() {
  static Tables tables;
  return tables;
}

}  // namespace

const MekMetaObject* fct_RetrieveMetaObject(const char* name, int kind, const MekMetaObject* parent, const char* served,
                                            const char* domain, int flags) {
  if (!name) return nullptr;
  Tables& tables = TheTables();
  const std::lock_guard lock(tables._Lock);
  // Inserts an empty slot for a new name. If making the object below throws, the slot stays null
  // and a later call fills it.
  auto& slot = tables._MetaObjects[name];
  if (!slot) {
    slot = std::make_unique<MekMetaObject>(MekMetaObject{nullptr, kind, parent, served, domain, flags});
    // The name points at the map's own key, which stays put as the map grows, so the caller's text
    // may go. The served and domain texts are not copied and must outlive the table.
    slot->_Name = tables._MetaObjects.find(name)->first.c_str();
  }
  return slot.get();
}

MekIRIXBaseUnknown* ToCreateBOA(MekIRIXBaseUnknown* object, const MekMetaObject& interface) {
  if (!object) return nullptr;
  bool kind = false;
  try {
    kind = object->IsAKindOf(interface._Name);
  } catch (...) {
    // The test may run out of memory; the object made for the caller goes with it.
    object->Release();
    throw;
  }
  if (!kind) {
    object->Release();
    return nullptr;
  }
  // Only the address is kept, so the meta object must outlive the object; those from
  // fct_RetrieveMetaObject stay in the table.
  object->_Interface = &interface;
  return object;
}

bool MekFillDictionary(const char* component, const char* interface, MekBOACreator creator) {
  if (!component || !interface || !creator) return false;
  Tables& tables = TheTables();
  const std::lock_guard lock(tables._Lock);
  // The key puts the interface first, the reverse of the parameters. A pair already present keeps
  // its creator and is not added to _Order again.
  if (!tables._Creators.emplace(std::pair<std::string, std::string>(interface, component), creator).second)
    return false;
  tables._Order.emplace_back(interface, component);
  return true;
}

MekBOACreator MekFindInDictionary(const char* component, const char* interface) {
  if (!component || !interface) return nullptr;
  Tables& tables = TheTables();
  const std::lock_guard lock(tables._Lock);
  const auto found = tables._Creators.find(KeyOrder::Texts(interface, component));
  // The creator is handed back, not called: the lock is not recursive, and a creator that asked
  // for a meta object while it was held would block.
  return found == tables._Creators.end() ? nullptr : found->second;
}

std::vector<std::pair<std::string, MekBOACreator>> MekListDictionary(const char* interface) {
  std::vector<std::pair<std::string, MekBOACreator>> found;
  if (!interface) return found;
  Tables& tables = TheTables();
  const std::lock_guard lock(tables._Lock);
  for (const auto& [served, component] : tables._Order)
    if (served == interface) found.emplace_back(component, tables._Creators.at({served, component}));
  return found;
}

bool MekFillTieDictionary(const char* component, const char* interface, MekTieCreator creator) {
  if (!component || !interface || !creator) return false;
  Tables& tables = TheTables();
  const std::lock_guard lock(tables._Lock);
  // Kept apart from _Creators and not entered in _Order, so a pair may have a creator of both
  // sorts and MekListDictionary does not report this one.
  return tables._TieCreators.emplace(std::pair<std::string, std::string>(interface, component), creator).second;
}

MekTieCreator MekFindTieInDictionary(const char* component, const char* interface) {
  if (!component || !interface) return nullptr;
  Tables& tables = TheTables();
  const std::lock_guard lock(tables._Lock);
  // Looks up by views, so no string is built while an adapter is being requested.
  const auto found = tables._TieCreators.find(KeyOrder::Texts(interface, component));
  return found == tables._TieCreators.end() ? nullptr : found->second;
}
