#pragma once

#include <string_view>

// Describes a class of the object model: its name, its kind, the meta object of what it derives from or extends, and
// for an extension the name it serves and its domain. One object for each name, made by fct_RetrieveMetaObject.
struct MekMetaObject {
  const char* _Name;
  int _Kind;
  const MekMetaObject* _Parent;
  const char* _Served;
  const char* _Domain;
  int _Flags;

  bool IsAKindOf(std::string_view name) const { return name == _Name || (_Parent && _Parent->IsAKindOf(name)); }
};

// The meta object of that name, made on the first call with the other values; later calls give the same object and
// ignore their other values.
const MekMetaObject* fct_RetrieveMetaObject(const char* name, int kind, const MekMetaObject* parent,
                                            const char* served = nullptr, const char* domain = nullptr, int flags = 0);
