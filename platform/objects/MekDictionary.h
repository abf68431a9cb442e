#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/objects/MekIRIXBaseUnknown.h"

// The object model's dictionary: which creator makes a component for an interface. Libraries fill it when they load.

// False, and nothing changes, when the pair has a creator already or the creator is null.
bool MekFillDictionary(const char* component, const char* interface, MekBOACreator creator);

// The creator of the pair, or null.
MekBOACreator MekFindInDictionary(const char* component, const char* interface);

// Every component that serves the interface, with its creator, in the order of registration.
std::vector<std::pair<std::string, MekBOACreator>> MekListDictionary(const char* interface);
