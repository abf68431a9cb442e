#pragma once

#include <string_view>

// Describes a class at run time. There is one object for each class, so its address identifies the class.
struct MekMetaClass {
  const char* name;
  const MekMetaClass* parent;

  // Whether this class, or one that it derives from, has that name.
  bool IsAKindOf(std::string_view className) const {
    return className == name || (parent && parent->IsAKindOf(className));
  }
};
