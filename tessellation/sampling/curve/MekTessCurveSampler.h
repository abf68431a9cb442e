#pragma once

#include <memory>

#include "platform/geometry/curves/MekCrvEvalLocal.h"
#include "platform/system/MekTemporaryArray.h"

class MekTessBodySampler;
class MekTessContainer;
class MekTessCurve;
class MekTessMemoryManager;
class MekTessSamplerData;

// Discretises one curve at a time: by the caller's discretiser if there is one, by chordal marching in regularisation
// mode 5, and otherwise by refinement against the curve's criterion.
class MekTessCurveSampler final : public MekPooled {
 public:
  MekTessCurveSampler(MekTessBodySampler* pointsCreator, MekTessSamplerData* samplerData);
  ~MekTessCurveSampler();

  void SetCurve(MekTessCurve* curve) { _Curve = curve; }
  void DefineCurve(MekTessCurve* curve) { SetCurve(curve); }
  MekTessCurve* GetCurve() const { return _Curve; }

  // The least number of points that every curve starts with, never below 2.
  void SetDefaultPoints(int count) { _DefaultNumberOfPoints = count < 2 ? 2 : count; }

  void Discretize(MekTessContainer* container);
  // For a curve emptied by ReInit. Always refines against a criterion, made from the current sampler data.
  void ReDiscretize(MekTessContainer* container);

  MekTessSamplerData* GetSamplingData() const { return _SamplerData; }
  void ChangeSamplerData(MekTessSamplerData* samplerData) { _SamplerData = samplerData; }

  MekTessBodySampler* GetPointsCreator() const { return _PointsCreator; }
  // One evaluation record, reused for every point that the curves insert.
  MekCrvEvalLocal* GetLocalEvaluation() { return &_LocalEvaluation; }

  // The sampler's own arena, which holds zones and may be reset between curves.
  MekTessMemoryManager* GetTemporaryMemoryManager();
  // The body sampler's main and temporary arenas.
  MekTessMemoryManager* GetMemoryManager() const;
  MekTessMemoryManager* GetMemoryManagerToBeReset() const;

 private:
  void RefineFromEvenPoints(MekTessContainer* container);

  MekTessCurve* _Curve = nullptr;
  MekTessBodySampler* _PointsCreator;
  MekTessSamplerData* _SamplerData;
  std::unique_ptr<MekTessMemoryManager> _TemporaryArena;
  MekCrvEvalLocal _LocalEvaluation;
  int _DefaultNumberOfPoints = 2;
};
