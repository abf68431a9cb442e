#pragma once

// The stopwatch of mesh_body and of the benchmarks. It runs from the construction of the tessellator until every face
// has been copied out as plain triangles.

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "examples/FaceMesh.h"
#include "platform/topology/MekBody.h"
#include "tessellation/frontend/MekBodyTessellator.h"

struct TimedMesh {
  TimedMesh(MekBody& body, double sag, double degrees, std::optional<double> step = {}) {
    const auto start = std::chrono::steady_clock::now();
    MekBodyTessellator tessellator(&body, sag, degrees / 180 * MekPI);
    if (step) tessellator.SetStep(*step);
    tessellator.Run();

    for (MekFace* face : body.GetFaces()) faces.push_back(ReadFaceMesh(tessellator, face));
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
  double ms = 0;
};
