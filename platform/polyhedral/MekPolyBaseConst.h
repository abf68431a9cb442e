#pragma once

#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"

// The constant bases: objects that present data they do not own. They refuse every edit with E_FAIL and hand out no
// writable layer. Vertices and triangles count from 1.

class MekPolyCurveBaseConst : public MekIPolyCurve {
 public:
  MekStatus GetVertexTangentLayer(MekRef<MekIPolyCurveVertexTangentLayer>& layer) override {
    layer = {};
    return E_FAIL;
  }
  MekStatus SetVertexPosition(int /*vertex*/, const MekMathPoint& /*position*/) override { return E_FAIL; }
};

class MekPolyMeshBaseConst : public MekIPolyMesh {
 public:
  MekStatus GetVertexNormalLayer(MekRef<MekIPolySurfaceVertexNormalLayer>& layer) override {
    layer = {};
    return E_FAIL;
  }
  MekStatus GetVertexUVLayer(MekRef<MekIPolySurfaceVertexUVLayer>& layer) override {
    layer = {};
    return E_FAIL;
  }
  MekStatus SetVertexPosition(int /*vertex*/, const MekMathPoint& /*position*/) override { return E_FAIL; }
};

class MekPolyPointBaseConst : public MekIPolyPoint {};

class MekPolySurfaceVertexBaseConst : public MekIPolySurfaceVertex {};

class MekPolySurfaceVertexLineBaseConst : public MekIPolySurfaceVertexLine {
 public:
  MekStatus GetVertexTangentLayer(MekRef<MekIPolyCurveVertexTangentLayer>& layer) override {
    layer = {};
    return E_FAIL;
  }
  MekStatus SetVertexPosition(int /*vertex*/, const MekMathPoint& /*position*/) override { return E_FAIL; }
};
