/*
 * Keeps a run's points in two arenas, one for lasting points and one for temporary ones, and picks
 * between them for each point. The temporary arena is reached through a raw pointer, which refers
 * to the sampler's own arena until another is lent to it.
 */
#include "tessellation/sampling/MekTessBodySampler.h"

#include "platform/math/MekMathPoint.h"
#include "platform/system/MekReports.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/core/RunRules.h"

namespace {

bool HonoursTemporaryPoints() { return InUnversionedRun(); }

}  // namespace

// _TemporaryArena is set from _OwnTemporaryArena, so it must stay declared after it.
MekTessBodySampler::MekTessBodySampler()
    : _Arena(std::make_unique<MekTessMemoryManager>(MekTessMemoryBodySampler)),
      _OwnTemporaryArena(std::make_unique<MekTessMemoryManager>(MekTessMemoryBodySamplerTempo)),
      _TemporaryArena(_OwnTemporaryArena.get()) {}

MekTessBodySampler::~MekTessBodySampler() = default;

MekMathPoint* MekTessBodySampler::CreatePoint(const MekMathPoint& position, bool temporary) {
  // Where temporary points are not honoured, the request falls back to the main arena instead of
  // failing.
  MekTessMemoryManager* const arena = temporary && HonoursTemporaryPoints() ? _TemporaryArena : _Arena.get();
  if (!arena) {
    MekRIXnull();
    return nullptr;
  }
  return arena->Create<MekMathPoint>(position);
}

void MekTessBodySampler::DeleteMemoryManager() {
  _OwnTemporaryArena.reset();
  _TemporaryArena = nullptr;
}
