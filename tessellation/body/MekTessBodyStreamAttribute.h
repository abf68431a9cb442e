#pragma once

#include "platform/attribute/MekRIXStreamAttribute.h"
#include "platform/model/MekTessParamToken.h"
#include "tessellation/cache/CachePooled.h"

// The mark that a tessellated body's stream puts on the modeller body while it saves it: the parameter token of the
// tessellated body, so that a reader finds the caches that travelled with the body. It is persistent exactly while
// the token-keyed cache travels with a save (MekTessCacheStreamSwitch), so a save at any other time leaves it out.
// Objects live in the class pools, under the pool "MekTessBodyStreamAttribute".
class MekTessBodyStreamAttribute final : public MekRIXStreamAttribute, public MekCachePooled {
 public:
  using MekCachePooled::operator new;
  using MekCachePooled::operator delete;

  static inline MekRIXAttrId _UAID{"MekTessBodyStreamAttribute", "InternalRIXAttr", nullptr};
  static inline MekRIXAttrDefinition _Definition;

  // Secures the id of stream attributes first when it is not yet, then the class's id. Done when the library loads.
  static const MekRIXAttrId& MekRIXAttrIdSecureInit();
  // An attribute with an empty token and one reference for the caller, or null without memory: the creator of the id.
  static MekRIXAttribute* Create();

  explicit MekTessBodyStreamAttribute(const MekTessParamToken& token) : _Token(token) {}

  const MekTessParamToken& GetToken() const { return _Token; }

  const MekRIXAttrId& GetAttrId() const override { return _UAID; }
  const MekRIXAttrDefinition* GetAttrDefinition() const override { return &_Definition; }
  int IsPersistent() const override;
  void Stream(MekRIXStream& stream) override { _Token.Stream(stream); }
  void UnStream(MekRIXStream& stream) override { _Token.UnStream(stream); }

 private:
  ~MekTessBodyStreamAttribute() override { _Token.Clear(); }

  MekTessParamToken _Token;
};
