#pragma once

// The stopwatch of mesh_body and of the benchmarks. It runs from the construction of the tessellator until every face
// has been copied out as plain triangles.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "examples/FaceMesh.h"
#include "examples/ObjFile.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/frontend/MekBodyTessellator.h"

struct TimedMesh {
  // A repeated run copies into the arrays of the one before, as a viewer would.
  void Run(MekBody& body, double sag, double degrees, std::optional<double> step = {}) {
    const auto start = std::chrono::steady_clock::now();
    MekBodyTessellator tessellator(&body, sag, degrees / 180 * MekPI);
    if (step) tessellator.SetStep(*step);
    tessellator.Run();

    faces.resize(body.GetFaces().size());
    for (auto mesh = faces.begin(); MekFace * face : body.GetFaces()) {
      *mesh = ReadFaceMesh(tessellator, face, std::move(*mesh));
      ++mesh;
    }
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    bestMs = std::min(bestMs, ms);

    // Outside the time: the polylines of the edges that bound no face.
    wires.clear();
    for (MekEdge* edge : body.GetEdges()) {
      if (!edge->GetUses().empty()) continue;
      int count = 0;
      double* xyz = nullptr;
      tessellator.GetEdge(edge, count, &xyz);
      Polyline& wire = wires.emplace_back();
      for (int k = 0; xyz && k < count; ++k) wire.emplace_back(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
    }
  }

  std::size_t TriangleCount() const {
    std::size_t count = 0;
    for (const FaceMesh& face : faces) count += face.triangles.size();
    return count;
  }

  std::size_t FailedFaceCount() const {
    std::size_t count = 0;
    for (const FaceMesh& face : faces) count += face.HasFailed();
    return count;
  }

  std::vector<FaceMesh> faces;
  std::vector<Polyline> wires;  // of the last run, one for each edge that bounds no face
  double ms = 0;                // of the last run
  double bestMs = std::numeric_limits<double>::infinity();
};
