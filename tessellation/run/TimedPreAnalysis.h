/*
 * Analyses the body on construction, so the object must be created before meshing for a larger sag
 * to take effect. StartMeshing and StopMeshing then enclose the meshing, and CountTriangles adds
 * the real count. These figures have to arrive before destruction, when the analysis writes its
 * table.
 */
#pragma once

#include "tessellation/core/MekTessTimer.h"
#include "tessellation/run/MekTessOperator.h"
#include "tessellation/run/MekTessellatePreAnalysisImpl.h"
#include "tessellation/store/MekTessStore.h"

// The optional look at a body before it is meshed. It may enlarge the sag, and is told afterwards how long things took.
class TimedPreAnalysis {
 public:
  TimedPreAnalysis(MekTessOperator& tessOperator, const MekTolerance& tolerance)
      : _Operator(tessOperator),
        _Analysis(*tessOperator.GetBody(), tessOperator.GetSettings(), tolerance,
                  tessOperator.GetSoftwareConfiguration()) {
    // The total starts before the analysis and so includes it.
    _Total.Start();
    MekTessTimer timer;
    timer.Start();
    double safeSag = 0.0;
    // The settings change only if Run rejects the sag and a safe value is available.
    if (!_Analysis.Run() && _Analysis.GetSafeAccuracyValue(safeSag)) _Operator.GetSettings().SetSag(safeSag);
    timer.Stop();
    _Analysis.SetPreAnalysisTime(timer.GetCPU(), timer.GetElapsed());
  }

  void StartMeshing() { _Meshing.Start(); }

  void StopMeshing() {
    _Meshing.Stop();
    _Total.Stop();
    _Analysis.SetTessComputeTime(_Meshing.GetCPU(), _Meshing.GetElapsed());
    _Analysis.SetTessTotalTime(_Total.GetCPU(), _Total.GetElapsed());
  }

  void CountTriangles() {
    // Receives the faces only so that they can be counted, and is dropped on return.
    MekTessStore discarding;
    int count = 0;
    _Operator.GetFaces(discarding, &count);
    _Analysis.SetNbTri(count);
  }

 private:
  MekTessOperator& _Operator;
  MekTessellatePreAnalysisImpl _Analysis;
  MekTessTimer _Total;
  MekTessTimer _Meshing;
};
