// The links of TIE adapters to the objects they extend: one table for the process, keyed by the object and the
// interface's name, under one lock. An adapter enters it when it is constructed and leaves it at its end.

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/objects/MekTie.h"
#include "platform/topology/MekBody.h"

namespace {

// Orders links by object, then interface name. It compares a kept key with a name given as it is, so that looking a
// link up or taking it out asks for no memory: an adapter can end when none is left.
struct LinkOrder {
  using is_transparent = void;
  using Key = std::pair<const MekIRIXObject*, std::string_view>;
  template <class Left, class Right>
  bool operator()(const Left& left, const Right& right) const {
    return Key(left.first, left.second) < Key(right.first, right.second);
  }
};

struct Links {
  std::mutex _Lock;
  std::map<std::pair<const MekIRIXObject*, std::string>, MekTieAdapter*, LinkOrder> _Adapters;
};

Links& TheLinks() {
  static Links links;
  return links;
}

}  // namespace

const MekMetaObject* MekBaseUnknownMetaObject() {
  static const MekMetaObject* const metaObject = fct_RetrieveMetaObject("MekBaseUnknown", 0, nullptr);
  return metaObject;
}

MekStatus MekBaseExtension::QueryInterface(const MekRIXIID& iid, void** out) {
  if (!out) return E_FAIL;
  *out = nullptr;
  if (!(iid == kBodyIID)) return E_NOINTERFACE;
  if (!_Extended) return S_OK;
  MekBody* const body = MekCast<MekBody>(_Extended);
  if (!body) return E_NOINTERFACE;
  body->AddModellerReference();
  *out = body;
  return S_OK;
}

MekTieAdapter* Tie_Link(MekIRIXObject* object, void* /*argument*/, const MekRIXIID& iid) {
  Links& links = TheLinks();
  const std::lock_guard lock(links._Lock);
  const auto found = links._Adapters.find(LinkOrder::Key(object, iid._Name));
  if (found == links._Adapters.end()) return nullptr;
  Tie_AddRef(*found->second);
  return found->second;
}

MekStatus Tie_Construct(MekTieAdapter& adapter, const MekTieMetaClass& metaClass, MekExtensionCreator creator,
                        MekIRIXObject* object, void* /*argument*/) {
  if (adapter._Implementation) return E_FAIL;
  MekIRIXBaseUnknown* const made = creator ? creator() : nullptr;
  if (!made) return E_OUTOFMEMORY;
  auto* const extension = dynamic_cast<MekBaseExtension*>(made);
  if (!extension || !made->IsAKindOf(metaClass._Implementation->_Name)) {
    made->Release();
    return E_FAIL;
  }
  Links& links = TheLinks();
  const std::lock_guard lock(links._Lock);
  if (!links._Adapters.emplace(std::pair<const MekIRIXObject*, std::string>(object, metaClass._IID._Name), &adapter)
           .second) {
    made->Release();
    return E_FAIL;
  }
  extension->_Extended = object;
  adapter._Implementation = extension;
  adapter._Object = object;
  adapter._LinkedIID = metaClass._IID._Name;
  return S_OK;
}

void Tie_Destruct(MekTieAdapter& adapter) {
  // The adapter's end calls this when its own class is gone already, so the link keeps the interface's name.
  if (const char* const iid = std::exchange(adapter._LinkedIID, nullptr)) {
    Links& links = TheLinks();
    const std::lock_guard lock(links._Lock);
    if (const auto found = links._Adapters.find(LinkOrder::Key(adapter._Object, iid)); found != links._Adapters.end())
      links._Adapters.erase(found);
  }
  if (MekBaseExtension* const implementation = std::exchange(adapter._Implementation, nullptr))
    implementation->Release();
}

MekStatus Tie_Query(MekTieAdapter& adapter, const MekRIXIID& iid, void** out) {
  if (!out) return E_FAIL;
  *out = nullptr;
  if (adapter.IsAKindOf(iid._Name)) {
    adapter.AddRef();
    *out = &adapter;
    return S_OK;
  }
  MekBaseExtension* const implementation = adapter.GetImplementation();
  return implementation ? implementation->QueryInterface(iid, out) : E_NOINTERFACE;
}

int Tie_AddRef(const MekTieAdapter& adapter) { return adapter.AddRef(); }

int Tie_Release(const MekTieAdapter& adapter) { return adapter.Release(); }

long Tie_GetNbLinks() {
  Links& links = TheLinks();
  const std::lock_guard lock(links._Lock);
  return static_cast<long>(links._Adapters.size());
}
