#pragma once

// The fixture box with a classic tessellator of its sag and the key of its parameter, for tests that file caches on
// its cells by hand. The edge they share between two faces is the first one; the first face around it is the finer
// one along it, the other the coarser.

#include <memory>
#include <vector>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/SampleBody.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/DeltaCaches.h"

struct ClassicFixtureBox {
  ClassicFixtureBox() : sample(FixtureBox()), parameter(nullptr, sample._Sag) {
    parameter.GetTessellateParamCache(key);
    tessellator = std::make_unique<MekRIXTessellator>(parameter, sample._Factory.get());
    shared = Body().GetEdges()[0];
    const std::vector<MekFace*> around = FacesAround(Body(), *shared);
    finer = around.at(0);
    coarser = around.at(1);
  }

  MekBody& Body() const { return *sample._Body; }

  SampleBody sample;
  MekTessellateParam parameter;
  MekTessellateParamCache key;
  std::unique_ptr<MekRIXTessellator> tessellator;
  MekEdge* shared = nullptr;
  MekFace* finer = nullptr;
  MekFace* coarser = nullptr;
};
