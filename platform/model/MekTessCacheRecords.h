#pragma once

#include <span>

class MekGeoFactory;
class MekIRIXObject;
class MekRIXStream;
class MekTessParamTokenRenaming;

// The token-keyed cache in a model's stream, written by the save between the objects' links and their attributes.
//
// Record: a count of tokens, each as its 9 bytes and its parameter (mode and output kind as Long, the two sags, the
// step and the angle as floats, the four iso counts and the modeller level as UShort); a count of holders, each as
// its tag and the positions in that table of the tokens it lists, oldest first; a count of data entries, each as the
// tag of its cell, the positions of the tokens it is filed under, and the data cache's own record. A cache filed under
// several tokens is written once. Only tokens that a written object lists travel, and only data filed under them.
namespace MekTessCacheRecords {

// Writes the record of the objects' tokens and data; an empty record while MekTessCacheStreamSwitch is off.
void Write(MekRIXStream& stream, std::span<const MekIRIXObject* const> objects);

// Reads a record into the objects of the container, which the stream names by their tags. Each stored token becomes a
// fresh token of this process, listed by its holders, and the renaming tells which. False, with the stream failed,
// for bytes that do not make a record; the tokens made so far end with their holders.
bool Read(MekRIXStream& stream, MekGeoFactory& container, MekTessParamTokenRenaming& renaming);

}  // namespace MekTessCacheRecords
