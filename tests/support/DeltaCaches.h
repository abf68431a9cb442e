#pragma once

// Cell caches filed by hand for the inside-delta tests of both modeller-side tessellators: a face's lines alone, an
// edge's Ws alone, or a whole body's caches from the fixture writer; each under a key, in the cells' attributes or,
// with container 1, in the session's container.

#include <map>
#include <utility>
#include <vector>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tests/support/CacheFixtures.h"

class MekTessellateParamCache;

// The faces around the edge in the body.
std::vector<MekFace*> FacesAround(const MekBody& body, const MekEdge& edge);

// A face's cache that holds, along each edge given, a line of those parameters and nothing else of a mesh.
using FaceLines = std::vector<std::pair<const MekEdge*, std::vector<double>>>;
void FileLinesCache(MekFace& face, const MekTessellateParamCache& key, const FaceLines& lines, int container = 0);
// An edge's cache of those Ws and nothing else.
void FileWsCache(MekEdge& edge, const MekTessellateParamCache& key, const std::vector<double>& ws, int container = 0);

// Every edge's cache of its own points (its two ends unless given), every face's of a mesh over its edges' points, or
// over the points a test gives it along some edges.
void FileFixtureCaches(const MekBody& body, const MekTessellateParamCache& key, const EdgePoints& own,
                       const std::map<const MekFace*, EdgePoints>& faces = {}, int container = 0);
