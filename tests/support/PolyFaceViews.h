#pragma once

// What the polyhedral queries of a modeller-side tessellator hand out for a face, read back as positions, for tests
// that compare faces along the edges they share.

#include <algorithm>
#include <array>
#include <vector>

#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"

using PolyPosition = std::array<double, 3>;

// The positions of a line's vertices, in its order.
inline std::vector<PolyPosition> PositionsOf(const MekIPolyCurve& line) {
  std::vector<PolyPosition> positions;
  for (int k = line.GetFirstVertex(); k != 0; k = line.GetNextVertex(k)) {
    MekMathPoint point;
    line.GetVertexPosition(k, point);
    positions.push_back({point.GetX(), point.GetY(), point.GetZ()});
    if (k == line.GetLastVertex()) break;
  }
  return positions;
}

// What one query on a face gave: the surface, its lines by edge and its vertices by modeller vertex.
struct FaceView {
  MekRef<MekIPolySurface> surface;
  MekMapOfEdgeToPolySurfaceVertexLine lines;
  MekMapOfVertexToPolySurfaceVertex vertices;
  short orientation = 0;
  MekStatus status = E_FAIL;

  std::vector<PolyPosition> LineOf(const MekEdge& edge) const {
    MekIPolySurfaceVertexLine* line = nullptr;
    if (!lines.Locate(&edge, line)) return {};
    const MekRef<MekIPolySurfaceVertexLine> held = MekRef<MekIPolySurfaceVertexLine>::Adopt(line);
    return PositionsOf(*line);
  }
};

template <class Tessellator>
FaceView Query(Tessellator& tessellator, MekFace& face, int alone = 0) {
  FaceView view;
  MekIPolySurface* surface = nullptr;
  view.status = tessellator.GetPolySurface(face, surface, &view.lines, &view.vertices, &view.orientation, alone);
  view.surface = MekRef<MekIPolySurface>::Adopt(surface);
  return view;
}

// Two lines along one edge hold the same points, bit for bit, in the same or the opposite order.
inline bool SamePoints(std::vector<PolyPosition> first, const std::vector<PolyPosition>& second) {
  if (first == second) return true;
  std::reverse(first.begin(), first.end());
  return first == second;
}

// The faces of the body around the edge, each once.
inline std::vector<MekFace*> FacesAlong(const MekBody& body, const MekEdge& edge) {
  std::vector<MekFace*> faces;
  for (MekCell* cell : edge.GetCellsAround(&body))
    if (auto* face = MekCast<MekFace>(cell); face && std::find(faces.begin(), faces.end(), face) == faces.end())
      faces.push_back(face);
  return faces;
}
