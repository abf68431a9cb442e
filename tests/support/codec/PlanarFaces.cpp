/*
 * Turns polygons into a sheet body with one plane face. Corners become vertices, the sides of each
 * loop become segments between neighbouring corners, and the resulting chains go into a plan from
 * which the builder makes the face. The returned lists mirror the input: _Corners and _Loops have
 * one entry per loop, and side k joins corner k and the next.
 */
#include "tests/support/codec/PlanarFaces.h"

#include "platform/geometry/surfaces/MekPlane.h"
#include "samples/BodyBuilder.h"

std::vector<MekEdge*> PlanarFace::AllEdges() const {
  std::vector<MekEdge*> edges;
  for (const std::vector<MekEdge*>& loop : _Loops) edges.insert(edges.end(), loop.begin(), loop.end());
  return edges;
}

PlanarFace MakePlanarFace(const std::vector<std::vector<std::array<double, 2>>>& loops, short orientation,
                          const std::vector<std::vector<short>>& senses) {
  BodyBuilder builder("planar", 0.01);
  PlanarFace made;
  FacePlan plan;
  plan._Orientation = orientation;
  std::vector<std::pair<std::array<double, 2>, MekVertex*>> vertices;
  const auto vertexAt = [&](const std::array<double, 2>& position) -> MekVertex& {
    for (const auto& [place, vertex] : vertices)
      if (place == position) return *vertex;
    MekVertex& vertex = builder.AddVertex({position[0], position[1], 0});
    vertices.emplace_back(position, &vertex);
    return vertex;
  };
  for (std::size_t l = 0; l < loops.size(); ++l) {
    std::vector<MekVertex*>& corners = made._Corners.emplace_back();
    for (const auto& position : loops[l]) corners.push_back(&vertexAt(position));
    EdgeChain chain;
    std::vector<MekEdge*>& edges = made._Loops.emplace_back();
    for (std::size_t k = 0; k < corners.size(); ++k) {
      // Missing senses count as 1, so the list may be empty or shorter than the loops.
      const short sense = l < senses.size() && k < senses[l].size() ? senses[l][k] : 1;
      MekVertex& from = *corners[k];
      MekVertex& to = *corners[(k + 1) % corners.size()];
      // With sense -1 the segment is built backwards and also used backwards, so the chain still
      // goes round the loop in corner order.
      MekEdge& edge = sense > 0 ? builder.AddSegment(from, to) : builder.AddSegment(to, from);
      edges.push_back(&edge);
      chain.emplace_back(edge, sense);
    }
    plan._Loops.push_back(std::move(chain));
  }
  made._Face = &builder.AddFace(builder.Make<MekPlane>(MekMathAxis()), std::move(plan));
  made._Body = builder.FinishSheet();
  return made;
}
