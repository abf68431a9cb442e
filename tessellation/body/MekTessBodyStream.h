#pragma once

#include "platform/system/MekStatus.h"

class MekHZKTessBody;
class MekRIXStream;
class MekUnicodeString;

// A tessellated body in a file: the modeller body that carries it, saved with its tessellation caches, and marked for
// the save with a MekTessBodyStreamAttribute naming the tessellated body's token. Reading loads the body and makes a
// cache-backed tessellated body over the loaded caches, meshing nothing.

// Writes the tessellated body's modeller body. The body carries no MekTessBodyStreamAttribute afterwards, and the
// cache streaming is off again, however it ends. E_FAIL, writing nothing, for a null tessellated body or one without
// modeller body, a body carrying several such attributes, or one that takes no attribute; else the save's result.
MekStatus MekTessBodyStreamWrite(MekRIXStream& stream, MekHZKTessBody* tessBody);

// Reads a body written by MekTessBodyStreamWrite: a new tessellated body with one reference for the caller, which owns
// and later closes the loaded container, and the load's result. E_FAIL with null for a failed load, a stream of
// another number of objects than one, or a body without the attribute; the loaded container is closed then.
MekStatus MekTessBodyStreamRead(MekRIXStream& stream, MekHZKTessBody*& tessBody);

// The same on a file (the writing stream type 11, the reading type 28). 1, opening nothing, for a path that gives no
// characters. A file that does not take the bytes makes a successful write E_FAIL.
MekStatus MekPolyStreamTessBody(const MekUnicodeString& path, MekHZKTessBody* tessBody);
MekStatus MekPolyUnstreamTessBody(const MekUnicodeString& path, MekHZKTessBody*& tessBody);
