/*
 * Keeps one table, shared by the whole process, from id names to attribute ids. SecureInit fills
 * an id and enters it, and Find looks it up; both work under the same lock.
 */
#include "platform/attribute/MekRIXAttrId.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/system/MekReports.h"

namespace {

// Ids are secured when libraries load, possibly from several threads, and found by name when models load.
struct SecuredIds {
  std::mutex _Lock;
  // The map holds bare pointers, so an id has to outlive its entry. std::less<> lets Find search
  // by string_view without building a string.
  std::map<std::string, const MekRIXAttrId*, std::less<>> _ByName;
};

SecuredIds& Registry() {
  // Built on first use, so libraries can secure ids during their static initialisation.
  static SecuredIds registry;
  return registry;
}

}  // namespace

void MekRIXAttrId::SecureInit(MekRIXAttrId& id, const char* className, const char* idName, const MekRIXAttrId* parent,
                              int version, MekRIXAttrCreator creator, int /*flags*/, MekRIXAttrDefinition& definition) {
  SecuredIds& registry = Registry();
  const std::lock_guard lock(registry._Lock);
  // Securing the same id again keeps its first values and only fills the definition.
  if (!id._Secured) {
    id._Name = idName;
    id._ClassName = className;
    id._Parent = parent;
    id._Version = version;
    id._Creator = creator;
    id._Secured = true;
    // A taken name keeps its earlier id.
    if (!idName || !registry._ByName.emplace(idName, &id).second)
      MekSysCheckFailure("ExpressionCheck:the id name is free");
  }
  definition._Id = &id;
  definition._ClassName = id._ClassName;
  definition._Version = id._Version;
}

const MekRIXAttrId* MekRIXAttrId::Find(std::string_view idName) {
  SecuredIds& registry = Registry();
  const std::lock_guard lock(registry._Lock);
  const auto found = registry._ByName.find(idName);
  return found == registry._ByName.end() ? nullptr : found->second;
}
