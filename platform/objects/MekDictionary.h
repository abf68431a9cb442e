#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/objects/MekTie.h"

// The object model's dictionary: which creator makes a component for an interface. Libraries fill it when they load.

// False, and nothing changes, when the pair has a creator already or the creator is null.
bool MekFillDictionary(const char* component, const char* interface, MekBOACreator creator);

// The creator of the pair, or null.
MekBOACreator MekFindInDictionary(const char* component, const char* interface);

// Every component that serves the interface, with its creator, in the order of registration.
std::vector<std::pair<std::string, MekBOACreator>> MekListDictionary(const char* interface);

// The same for the factories of late-typed extensions, which make an adapter for a given object: the component is the
// extension's class, the interface the one its adapter serves.
bool MekFillTieDictionary(const char* component, const char* interface, MekTieCreator creator);
MekTieCreator MekFindTieInDictionary(const char* component, const char* interface);
