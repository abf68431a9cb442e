#pragma once

#include <memory>

#include "platform/system/MekTemporaryArray.h"

class MekTessBodySampler;
class MekTessMemoryManager;
class MekTessSamplerData;
class MekTessSurface;

// Lays the grid of one surface at a time, by the method that the run asks for.
class MekTessSurfaceSampler final : public MekPooled {
 public:
  // Owns neither.
  MekTessSurfaceSampler(MekTessBodySampler* bodySampler, MekTessSamplerData* samplerData);
  ~MekTessSurfaceSampler();

  MekTessSurface* GetSurface() const { return _Surface; }
  void SetSurface(MekTessSurface* surface) { _Surface = surface; }
  void DefineSurface(MekTessSurface* surface) { _Surface = surface; }

  // Lays the current surface's grid, unless it has one: through the caller's hook, else by chords where the run asks
  // for them, else by refinement.
  void Discretize();

  // The counts never fall below the initial ones of the sampler data.
  void SetDefaultNumberOfPoints(int inU, int inV);

  MekTessSamplerData* GetSamplingData() const { return _SamplerData; }
  // The current surface gets the new data too.
  void ChangeSamplerData(MekTessSamplerData* samplerData);

  MekTessBodySampler* GetPointsCreator() const { return _BodySampler; }

  // The sampler's own arena, made on first use.
  MekTessMemoryManager* GetTemporaryMemoryManager();

 private:
  MekTessSurface* _Surface = nullptr;
  MekTessSamplerData* _SamplerData;
  MekTessBodySampler* _BodySampler;
  std::unique_ptr<MekTessMemoryManager> _TemporaryArena;
  int _DefaultNumberOfPointsU = 2;
  int _DefaultNumberOfPointsV = 2;
};
