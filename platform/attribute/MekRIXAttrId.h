#pragma once

#include <string_view>

class MekRIXAttribute;
struct MekRIXAttrId;

// Makes an empty attribute of a class, with one reference for the caller, or answers null.
using MekRIXAttrCreator = MekRIXAttribute* (*)();

// What securing an id tells about the attribute class behind it.
struct MekRIXAttrDefinition {
  const MekRIXAttrId* _Id = nullptr;
  const char* _ClassName = nullptr;
  int _Version = 0;
};

// Identifies a class of attributes, by its address. A class that never travels with the model declares its own as a
// constant, which needs no registration:
//   static constexpr MekRIXAttrId _UAID{"MyAttr", "MyDomain", &MekRIXAttribute::_UAID};
// A class that travels with the model secures its id once, with a creator through which a load makes its attributes
// again; a secured id can be found by its name.
struct MekRIXAttrId {
  const char* _Name;
  const char* _Domain;
  const MekRIXAttrId* _Parent;
  const char* _ClassName = nullptr;
  int _Version = 0;
  MekRIXAttrCreator _Creator = nullptr;
  bool _Secured = false;

  bool IsAKindOf(const MekRIXAttrId& other) const { return this == &other || (_Parent && _Parent->IsAKindOf(other)); }

  // Fills the id and the definition and registers the id under its name. Securing an id again changes nothing; an id
  // whose name another id holds is reported and left unregistered. The flags are kept for the modeller's use: 0.
  static void SecureInit(MekRIXAttrId& id, const char* className, const char* idName, const MekRIXAttrId* parent,
                         int version, MekRIXAttrCreator creator, int flags, MekRIXAttrDefinition& definition);

  // The secured id of that name, or null.
  static const MekRIXAttrId* Find(std::string_view idName);
};
