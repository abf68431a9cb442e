// The UV modeller-side tessellator's polyhedral queries where they differ from the classic ones or depend on its own
// settings: the layers that the generate flags ask for, the precision of the cache format, the orientation of the
// display layout's buffers, the free-vertex position, queries after a face run of its own, and memory refused while a
// face is rebuilt.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathTransformation.h"
#include "platform/math/MekMathVector.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tests/support/CacheFixtures.h"
#include "tests/support/MesherRuns.h"
#include "tests/support/RefusedMemory.h"
#include "tests/support/UVCacheCommand.h"

namespace {

// Whether every coordinate is a float widened.
bool SinglePrecision(const MekMathPoint& point) {
  for (const double value : {point.GetX(), point.GetY(), point.GetZ()})
    if (static_cast<double>(static_cast<float>(value)) != value) return false;
  return true;
}

MekMathPoint ThroughSingle(const MekMathPoint& point) {
  return {static_cast<float>(point.GetX()), static_cast<float>(point.GetY()), static_cast<float>(point.GetZ())};
}

// A rigid motion that puts every vertex of the built-in bodies where no float lies.
MekMathTransformation OffGrid() {
  return MekMathTransformation::RigidMotion(MekMathK, 0.0, MekMathVector(0.1, 0.2, 0.3));
}

// The edges of the face's boundaries, each once.
std::vector<MekEdge*> EdgesOf(const MekFace& face) {
  std::vector<MekEdge*> edges;
  for (const auto [domain, location] : face.GetBoundaries())
    for (const auto [cell, sense] : domain->GetCells())
      if (auto* edge = MekCast<MekEdge>(cell); edge && std::find(edges.begin(), edges.end(), edge) == edges.end())
        edges.push_back(edge);
  return edges;
}

// The fixture cylinder cached by hand, its bottom lid finer along the rim than the wall, so that the wall takes 16
// delta vertices there; read under a parameter that the test shapes.
struct DeltaCylinder {
  explicit DeltaCylinder(const MekTessellateParam& shaped) : parameter(shaped) {
    parameter.GetTessellateParamCache(key);
    wall = cylinder._Body->GetFaces()[0];
    bottom = cylinder._Body->GetFaces()[1];
    const FinerLidCaches caches = CylinderCachesWithAFinerLid(cylinder);
    rim = caches._Rim;
    EXPECT_TRUE((FileFixtureCaches<MekTessEdgeCacheAccess, MekTessFaceCacheAccess>(caches, key)));
    tessellator = std::make_unique<MekRIXZorTessellator>(parameter, cylinder._Factory.get());
    tessellator->SetBody(cylinder._Body);
  }
  ~DeltaCylinder() { tessellator->ClearBodyCache(*cylinder._Body); }

  SampleBody cylinder = FixtureCylinder();
  MekTessellateParam parameter;
  MekTessellateParamCache key;
  MekFace* wall = nullptr;
  MekFace* bottom = nullptr;
  MekEdge* rim = nullptr;
  std::unique_ptr<MekRIXZorTessellator> tessellator;
};

struct Surface {
  MekRef<MekIPolySurface> surface;
  MekMapOfEdgeToPolySurfaceVertexLine lines;
  MekStatus status = E_FAIL;
};

Surface QuerySurface(MekRIXZorTessellator& tessellator, MekFace& face, int alone = 0) {
  Surface result;
  MekIPolySurface* surface = nullptr;
  result.status = tessellator.GetPolySurface(face, surface, &result.lines, nullptr, nullptr, alone);
  result.surface = MekRef<MekIPolySurface>::Adopt(surface);
  return result;
}

MekRef<MekIPolySurfaceVertexLine> LineOf(const Surface& surface, const MekEdge& edge) {
  MekIPolySurfaceVertexLine* line = nullptr;
  surface.lines.Locate(&edge, line);
  return MekRef<MekIPolySurfaceVertexLine>::Adopt(line);
}

}  // namespace

// Each generate flag of the parameter gives its layer, and only its layer: normals and UVs on the face's mesh, Ws and
// tangents on its boundary lines.
TEST(UVPolyQueries, GiveTheLayersThatTheGenerateFlagsAskFor) {
  struct Row {
    unsigned char normals, uvs, ws, tangents;
  };
  for (const Row row : {Row{1, 0, 0, 0}, Row{0, 1, 0, 0}, Row{0, 0, 1, 0}, Row{0, 0, 0, 1}, Row{1, 1, 1, 1}}) {
    MekTessellateParam parameter(nullptr, 0.1);
    parameter.DoGenerateVertexNormals(row.normals);
    parameter.DoGenerateVertexUVs(row.uvs);
    parameter.DoGenerateVertexWs(row.ws);
    parameter.DoGenerateVertexTangents(row.tangents);
    DeltaCylinder fixture(parameter);
    const Surface wall = QuerySurface(*fixture.tessellator, *fixture.wall);
    const std::string name =
        std::to_string(row.normals) + std::to_string(row.uvs) + std::to_string(row.ws) + std::to_string(row.tangents);
    ASSERT_EQ(wall.status, S_OK) << name;
    MekRef<MekIPolySurfaceVertexNormalConstLayer> normals;
    MekRef<MekIPolySurfaceVertexUVLayer> uvs;
    wall.surface->GetVertexNormalConstLayer(normals);
    wall.surface->GetVertexUVConstLayer(uvs);
    EXPECT_EQ(static_cast<bool>(normals), row.normals != 0) << name;
    EXPECT_EQ(static_cast<bool>(uvs), row.uvs != 0) << name;
    const MekRef<MekIPolySurfaceVertexLine> rim = LineOf(wall, *fixture.rim);
    ASSERT_TRUE(rim) << name;
    MekRef<MekIPolyCurveVertexWConstLayer> ws;
    MekRef<MekIPolyCurveVertexTangentConstLayer> tangents;
    rim->GetVertexWConstLayer(ws);
    rim->GetVertexTangentConstLayer(tangents);
    EXPECT_EQ(static_cast<bool>(ws), row.ws != 0) << name;
    EXPECT_EQ(static_cast<bool>(tangents), row.tangents != 0) << name;
  }
}

// The cache format is the precision of the rebuilt mesh: the delta vertices that the wall takes on the rim are placed
// on the curve, in single precision with format 0 and as evaluated with format 1.
TEST(UVPolyQueries, GiveTheMeshInThePrecisionOfTheCacheFormat) {
  for (const int format : {0, 1}) {
    DeltaCylinder fixture(MekTessellateParam(nullptr, 0.1));
    fixture.tessellator->SetCacheFormat(format);
    const Surface wall = QuerySurface(*fixture.tessellator, *fixture.wall);
    ASSERT_EQ(wall.status, S_OK) << format;
    bool everyOneSingle = true;
    for (int vertex = 1; vertex <= wall.surface->GetNbVertices(); ++vertex) {
      MekMathPoint position;
      ASSERT_EQ(wall.surface->GetVertexPosition(vertex, position), S_OK);
      everyOneSingle = everyOneSingle && SinglePrecision(position);
    }
    EXPECT_EQ(everyOneSingle, format == 0) << format;
  }
}

// The display layout's buffers say how they face, and in geometric visualisation that is the orientation handed out;
// otherwise the orientation follows the face on its surface.
TEST(UVPolyQueries, TakeTheOrientationOfTheDisplayBuffersInGeometricVisualisation) {
  for (const int geomVisu : {0, 1}) {
    SampleBody box = MakeBuiltInBody("box");
    MekRIXZorTessellator tessellator(MekTessellateParam(nullptr, box._Sag), box._Factory.get());
    tessellator.SetGeomVisu(geomVisu);
    tessellator.SetWorkingMode(3);
    ASSERT_EQ(tessellator.UpdateCache(*box._Body, 0), S_OK) << geomVisu;
    int differing = 0;
    for (MekFace* face : box._Body->GetFaces()) {
      const MekMathPolyBuffers* buffers = nullptr;
      short orientation = 0;
      ASSERT_EQ(tessellator.GetPolyBuffers(*face, buffers, orientation, 0), S_OK) << geomVisu;
      ASSERT_NE(buffers, nullptr);
      const auto held = MekRef<const MekMathPolyBuffers>::Adopt(buffers);
      short onSurface = 2;
      face->GetSurfaceWithOrientation(&onSurface);
      const short fromSurface = onSurface == 1 ? 1 : -1;
      EXPECT_EQ(orientation, geomVisu == 1 ? buffers->GetOrientation() : fromSurface) << geomVisu;
      differing += buffers->GetOrientation() != fromSurface ? 1 : 0;
    }
    // The rows tell the two rules apart only where the display layout faces otherwise than the surface.
    if (geomVisu == 1) {
      EXPECT_GT(differing, 0);
    }
    tessellator.ClearBodyCache(*box._Body);
  }
}

// A vertex that bounds only wire edges has no face edge to take its position from: it gets its own point, rounded
// through single precision with cache format 0, also as a float array and as a poly point.
TEST(UVPolyQueries, GiveAVertexOfWireEdgesItsOwnPointInThePrecisionOfTheCacheFormat) {
  for (const int format : {0, 1}) {
    SampleBody wire = MakeBuiltInBody("wire", OffGrid());
    MekRIXZorTessellator tessellator(MekTessellateParam(nullptr, wire._Sag), wire._Factory.get());
    tessellator.SetBody(wire._Body);
    tessellator.SetCacheFormat(format);
    for (MekVertex* vertex : wire._Body->GetVertices()) {
      const MekMathPoint own = vertex->GetPoint()->GetMathPoint();
      const MekMathPoint expected = format == 0 ? ThroughSingle(own) : own;
      double* xyz = nullptr;
      ASSERT_EQ(tessellator.GetVertexCoordinates(*vertex, xyz), S_OK) << format;
      ASSERT_NE(xyz, nullptr) << format;
      const std::unique_ptr<double[]> held(xyz);
      EXPECT_EQ(MekMathPoint(xyz[0], xyz[1], xyz[2]).DistanceTo(expected), 0.0) << format;
      EXPECT_EQ(SinglePrecision(MekMathPoint(xyz[0], xyz[1], xyz[2])), format == 0) << format;

      float* floats = nullptr;
      ASSERT_EQ(tessellator.GetVertexCoordinates(*vertex, floats), S_OK);
      const std::unique_ptr<float[]> heldFloats(floats);
      EXPECT_EQ(floats[0], static_cast<float>(own.GetX()));

      MekIPolyPoint* point = nullptr;
      ASSERT_EQ(tessellator.GetPolyPoint(*vertex, point), S_OK);
      const auto heldPoint = MekRef<MekIPolyPoint>::Adopt(point);
      MekMathPoint position;
      ASSERT_EQ(point->GetPosition(position), S_OK);
      EXPECT_EQ(position.DistanceTo(expected), 0.0) << format;
    }
  }
}

// A poly point comes in single precision with cache format 0 whatever the vertex's coordinates hold: here those that
// the run that meshed the body kept in double precision.
TEST(UVPolyQueries, GiveAPolyPointInSinglePrecisionWithCacheFormatZero) {
  for (const int format : {0, 1}) {
    SampleBody box = MakeBuiltInBody("box", OffGrid());
    MekRIXZorTessellator tessellator(MekTessellateParam(nullptr, box._Sag), box._Factory.get());
    tessellator.SetWorkingMode(3);
    ASSERT_EQ(tessellator.UpdateCache(*box._Body, 0), S_OK);
    tessellator.SetCacheFormat(format);
    for (MekVertex* vertex : box._Body->GetVertices()) {
      MekIPolyPoint* point = nullptr;
      ASSERT_EQ(tessellator.GetPolyPoint(*vertex, point), S_OK) << format;
      const auto held = MekRef<MekIPolyPoint>::Adopt(point);
      MekMathPoint position;
      ASSERT_EQ(point->GetPosition(position), S_OK);
      const MekMathPoint own = vertex->GetPoint()->GetMathPoint();
      EXPECT_EQ(position.DistanceTo(format == 0 ? ThroughSingle(own) : own), 0.0) << format;
    }
    tessellator.ClearBodyCache(*box._Body);
  }
}

// A face meshed by a run of its own, with or without the body held, is then read from the records that run left
// (the sanitizers watch that none is read after it went), by itself and merged with the faces around.
TEST(UVPolyQueries, ReadAFaceAfterARunOfItsOwn) {
  for (const bool holdsBody : {false, true}) {
    SampleBody box = MakeBuiltInBody("box");
    MekRIXZorTessellator tessellator(MekTessellateParam(nullptr, box._Sag), box._Factory.get());
    if (holdsBody) tessellator.SetBody(box._Body);
    MekFace& face = *box._Body->GetFaces()[0];
    ASSERT_EQ(tessellator.UpdateFaceCache(face), S_OK) << holdsBody;
    for (const int alone : {1, 0}) {
      const Surface read = QuerySurface(tessellator, face, alone);
      ASSERT_EQ(read.status, S_OK) << holdsBody << alone;
      EXPECT_GE(read.surface->GetNbVertices(), 4) << holdsBody << alone;
      for (MekEdge* edge : EdgesOf(face)) {
        const MekRef<MekIPolySurfaceVertexLine> line = LineOf(read, *edge);
        ASSERT_TRUE(line) << holdsBody << alone;
        EXPECT_GE(line->GetNbVertices(), 2) << holdsBody << alone;
      }
    }
    tessellator.ClearBodyCache(*box._Body);
  }
}

// The iso lines that the mesher laid on a face come out as vertex lines of the face's surface, each through its own
// mesh vertices: on the box's planes every iso line is a straight run of points.
TEST(UVPolyQueries, GiveTheCachedIsoLinesThroughTheirOwnVertices) {
  SampleBody box = MakeBuiltInBody("box");
  MekTessellateParam parameter(nullptr, box._Sag);
  parameter.SetNbIsopars(3, 3);
  MekRIXZorTessellator tessellator(parameter, box._Factory.get());
  tessellator.SetWorkingMode(3);
  ASSERT_EQ(tessellator.UpdateCache(*box._Body, 0), S_OK);
  int lineCount = 0;
  for (MekFace* face : box._Body->GetFaces()) {
    const Surface read = QuerySurface(tessellator, *face);
    ASSERT_EQ(read.status, S_OK);
    MekIPolySurfaceVertexLine** lines = nullptr;
    const unsigned count = tessellator.GetPolySurfaceIsoVertexLines(*face, *read.surface, lines);
    const std::unique_ptr<MekIPolySurfaceVertexLine*[]> heldArray(lines);
    for (unsigned i = 0; i < count; ++i) {
      const auto line = MekRef<MekIPolySurfaceVertexLine>::Adopt(lines[i]);
      ASSERT_EQ(line->GetSurface(), read.surface.Get());
      ASSERT_GE(line->GetNbVertices(), 2);
      MekMathPoint first, last;
      read.surface->GetVertexPosition(line->GetSurfaceVertex(1), first);
      read.surface->GetVertexPosition(line->GetSurfaceVertex(line->GetNbVertices()), last);
      for (int k = 1; k <= line->GetNbVertices(); ++k) {
        MekMathPoint at;
        ASSERT_EQ(read.surface->GetVertexPosition(line->GetSurfaceVertex(k), at), S_OK);
        EXPECT_LT(Cross(at - first, last - first).Norm(), 1e-9 * (last - first).Norm()) << k;
      }
      ++lineCount;
    }
  }
  EXPECT_GT(lineCount, 0);
  tessellator.ClearBodyCache(*box._Body);
}

// Memory refused while a face is rebuilt for its surface or its line map: each answer is either complete or the
// refusal, never S_OK with the surface or a line missing.
TEST(UVPolyQueries, AnswerRefusedMemoryWhileRebuildingAFaceAsSuch) {
  DeltaCylinder fixture(MekTessellateParam(nullptr, 0.1));
  const Surface first = QuerySurface(*fixture.tessellator, *fixture.wall);
  ASSERT_EQ(first.status, S_OK);
  const int lineCount = first.lines.Size();
  ASSERT_GT(lineCount, 0);
  int refusals = 0;
  RefuseEachRequest([&](long n) {
    const Surface again = QuerySurface(*fixture.tessellator, *fixture.wall);
    if (again.status == S_OK) {
      EXPECT_TRUE(again.surface) << n;
      EXPECT_EQ(again.lines.Size(), lineCount) << n;
    } else {
      EXPECT_EQ(again.status, E_OUTOFMEMORY) << n;
      ++refusals;
    }
  });
  RefuseEachRequest([&](long n) {
    MekMapOfEdgeToPolySurfaceVertexLine filled;
    const MekStatus status = fixture.tessellator->FillEdgeToPolyLineMap(fixture.wall, first.surface.Get(), &filled);
    if (status == S_OK) {
      EXPECT_EQ(filled.Size(), lineCount) << n;
    } else {
      EXPECT_EQ(status, E_OUTOFMEMORY) << n;
      ++refusals;
    }
  });
  EXPECT_GT(refusals, 1);
}
