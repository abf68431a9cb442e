#pragma once

#include <array>
#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/system/MekStatus.h"
#include "tessellation/run/MekTessOperator.h"

// The mesh of one polyhedral face, in single precision. The vertices come in the order in which the mesh lists them.
struct MekTessPolyFaceData {
  std::vector<MekMathPoint> _Points;
  std::vector<MekMathVector> _Normals;         // null where the mesh has none
  std::vector<std::array<int, 3>> _Triangles;  // positions in the two arrays, from 0
};

// The operator for bodies whose geometry is polyhedral already. Its run meshes nothing; its getters read the model's
// own meshes, polylines and points, and deliver them in the order of the body.
class MekTessOperatorForPoly final : public MekTessOperator {
 public:
  using MekTessOperator::GetEdge;
  using MekTessOperator::GetFace;
  using MekTessOperator::MekTessOperator;

  MekTessDiagnostic Run(MekTessStore& store) override { return RunOn(GeometryKind::kPolyhedral, store); }

  // Only the vertices and edges of a body are delivered wholesale.
  MekTessDiagnostic GetVertices(MekTessStore& store) override;
  MekTessDiagnostic GetVertex(MekVertex* vertex, MekTessStore& store) override;
  MekTessDiagnostic GetEdges(MekTessStore& store) override;
  MekTessDiagnostic GetEdge(MekEdge* edge, MekTessStore& store) override;
  // Failed, at the first such face, for a mesh whose triangles name a vertex that it lacks.
  MekTessDiagnostic GetFaces(MekTessStore& store, int* count) override;
  MekTessDiagnostic GetFace(MekFace* face, MekTessStore& store) override;

  // Makes the first face that the edge bounds its first use. Null before a run.
  MekTessEdge* AddContourToTessEdge(MekEdge& edge);
  // Also fills the vertex map of the face's mesh object. A face without a polyhedral mesh leaves the data as it is.
  MekStatus RetrievePolyDataFromGeoPolyFace(MekFace* face, MekTessPolyFaceData& data);
  // Adds the points and triangles to the face's mesh object. Null before a run.
  MekTessFace* TransformIntoTessFace(MekFace& face, const MekTessPolyFaceData& data);

 private:
  MekTessFace* ObjectOf(MekFace& face);
  // Converts the face unless that has been done. Null when it cannot be.
  MekTessFace* ConvertedObjectOf(MekFace& face);
};
