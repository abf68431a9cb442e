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
#include "platform/topology/MekBody.h"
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
  double ms = 0;  // of the last run
  double bestMs = std::numeric_limits<double>::infinity();
};
