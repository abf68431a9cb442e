#pragma once

#include <vector>

#include "tessellation/rebuild/MekRIXUVTessPLineStorage.h"

// A polyline storage that keeps what a builder gives it: each begun count, the x of each point and each W. It asks
// for tangents and, unless told otherwise, for Ws.
class RecordingPLine : public MekRIXUVTessPLineStorage {
 public:
  explicit RecordingPLine(bool needWs = true) : _NeedWs(needWs) {}

  MekStatus BeginPLineStorage(int count) override {
    _Begun.push_back(count);
    return S_OK;
  }
  MekStatus StoreCurveVertex(int, const double* xyz) override {
    _Points.push_back(xyz[0]);
    return S_OK;
  }
  MekStatus StoreCurveVertexTangent(int, const double*) override { return S_OK; }
  MekStatus StoreCurveVertexW(int, double w) override {
    _Ws.push_back(w);
    return S_OK;
  }
  MekStatus UpdateCurveVertices(int, int, const double*, const double*, const double*) override { return S_OK; }
  bool NeedTangents() override { return true; }
  bool NeedWs() override { return _NeedWs; }

  std::vector<int> _Begun;
  std::vector<double> _Points, _Ws;

 private:
  bool _NeedWs;
};
