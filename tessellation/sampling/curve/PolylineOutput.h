#pragma once

#include "tessellation/store/MekTessStore.h"

class MekTessPointOnCurve;

// Writes the points of a polyline where a store's curve format wants them: in the scratch point sets, or in the store's
// own buffer as floats or doubles.
class PolylineOutput {
 public:
  using Format = MekTessConstant::CurveOutputFormat;

  // Adding more points than the capacity raises the index-out-of-range error.
  PolylineOutput(MekTessStore& store, int capacity);

  // The store's format, with each of the forms "on faces or else" reduced to its alternative.
  Format GetFormat() const { return _Format; }
  int GetCount() const { return _Count; }
  float* GetFloats() const { return static_cast<float*>(_Buffer); }
  double* GetDoubles() const { return static_cast<double*>(_Buffer); }

  // Only point sets keep the parameter.
  void Add(const MekMathPoint& position, double parameter);
  void Add(const MekMathPoint& position);
  void AddChain(const MekTessPointOnCurve* first);

 private:
  Format _Format;
  void* _Buffer = nullptr;
  int _Capacity;
  int _Count = 0;
};
