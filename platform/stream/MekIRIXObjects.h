#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/system/MekStatus.h"

class MekBody;
class MekGeoFactory;
class MekRIXStream;

// The record of a whole body in a model's stream.
//
// It starts with the stream's level and the tolerance of the body's container, so that the reader works at the
// writer's level and with the writer's resolution. Then come the objects that the body is made of, each under its tag:
// its points, curves, p-curves and surfaces, exact or polyhedral, its cells and domains, each object after those it
// is made from; then the links that are made after the objects (the uses of edges by faces, the boundaries of cells,
// the components of edge curves, the points that a vertex gathers, the domains of the body); last the attributes.
//
// Each attribute that travels with the model comes under a header naming its object and its id, and its record is
// framed by its length: a record that fails to read, or that a reader with other switches reads otherwise, loses that
// attribute only, and the reading goes on after the frame.

// Writes the body, which must belong to a container. Only attributes that are persistent and streamable at the
// stream's level are written. E_FAIL, writing nothing, when the body holds a kind of object that has no record here.
MekStatus MekIRIXObjectsSave(MekRIXStream& stream, const MekBody& body);
// The same for several bodies of one container, which share their objects; E_FAIL, writing nothing, for an empty
// list, a null body or bodies of several containers.
MekStatus MekIRIXObjectsSave(MekRIXStream& stream, std::span<const MekBody* const> bodies);

// What a load makes: a new container, which owns the bodies. The first body, and all of them in the order written.
struct MekIRIXLoadedBody {
  std::unique_ptr<MekGeoFactory> _Container;
  MekBody* _Body = nullptr;
  std::vector<MekBody*> _Objects;
};

// Closes a container that a load made, ending every object in it.
void MekCloseRIXContainer(std::unique_ptr<MekGeoFactory>& container);

// While MekTessCacheStreamSwitch is on, the save also carries the token-keyed cache of the objects; the load gives each
// stored token a fresh token of this process, so that an attribute reading a token finds its caches.
//
// Reads a body written by MekIRIXObjectsSave into a new container with the writer's tolerance, and leaves the stream
// at the stream's level and after the body. The objects keep their tags. Whatever the bytes, it answers S_OK with a
// body, or E_FAIL with nothing and the stream in its failed state; it allocates no more than the bytes left justify.
// Memory refused on the way, an attribute's included, answers E_OUTOFMEMORY, with nothing and the stream failed.
MekStatus MekIRIXObjectsLoad(MekRIXStream& stream, MekIRIXLoadedBody& loaded);
