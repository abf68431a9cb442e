#pragma once

// The cache road of mesh_body. The body cache command caches every cell of the body and makes the caches persistent;
// the model is saved with them, loaded into a container of its own, and every face is rebuilt from its caches through
// the static tessellated body, with no mesher run after the load.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "examples/FaceMesh.h"
#include "platform/model/MekHZKTessBody.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekHZKBodyTessellateCache.h"
#include "platform/objects/MekTie.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekInstrumentation.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/modeller/MekRIXBodyCacheCommand.h"
#include "tessellation/modeller/MekTessellateBodyBuilderStatic.h"

namespace cache_road {

// The classic cache attributes travel with a saved model only while this switch is set.
inline bool CachesTravel() { return MekRIXUVCacheSwitches::TestTessCacheAttribute; }

struct Report {
  std::size_t faces = 0, failed = 0, triangles = 0, modelBytes = 0, cacheBytes = 0;
  long mesherRuns = 0;
  double ms = std::numeric_limits<double>::infinity();
  std::vector<FaceMesh> meshes;
  std::string error;              // what stopped the road before the rebuild, when something did
  MekStatus firstFailure = S_OK;  // what the static tessellated body answered for the first face it did not give
};

// The parameters of the body cache command's run at these settings.
inline MekTessellateParam CommandParameter(const MekTessSettings& settings) {
  MekSoftwareConfiguration* configuration = MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig();
  MekTessellateParam parameter(configuration, settings.GetSag(), MekTessellateParam::Classic);
  configuration->Release();
  MekRIXBodyCacheCommand::FillParameters(settings, parameter);
  return parameter;
}

// Updates the caches of every cell and makes them persistent, through the command that the modeller reaches.
inline bool CacheBody(MekBody& body, MekTessSettings& settings) {
  const MekTieCreator factory = MekFindTieInDictionary("MekRIXBodyTessellateCache", IID_MekHZKBodyTessellateCache);
  auto* command = dynamic_cast<MekHZKBodyTessellateCache*>(factory ? factory(&body, nullptr) : nullptr);
  if (!command) return false;
  const bool cached = !MekFailed(command->Update(&settings)) && !MekFailed(command->SetPersistent(&settings));
  Tie_Release(*command);
  return cached;
}

// The model's bytes as the platform's save writes them.
inline std::vector<unsigned char> SavedBytes(const MekBody& body) {
  MekRIXStream stream;
  if (MekIRIXObjectsSave(stream, body) != S_OK) return {};
  return {stream.GetData(), stream.GetData() + stream.GetLength()};
}

inline bool SaveToFile(const MekBody& body, const std::filesystem::path& file) {
  MekRIXStream stream(file.string().c_str(), MekRIXStream::kWriteFile, 0, nullptr);
  return MekIRIXObjectsSave(stream, body) == S_OK && stream.Close() == S_OK;
}

// One face of the static tessellated body as plain triangles facing out of the material.
inline FaceMesh ReadPolySurface(MekHZKTessBody& tessBody, MekFace& face, MekStatus& failure) {
  FaceMesh mesh;
  MekIPolySurface* made = nullptr;
  short form = 1;
  const MekStatus status = tessBody.GetPolySurface(&face, made, &form);
  if (MekFailed(status) || !made) {
    if (failure == S_OK) failure = MekFailed(status) ? status : E_FAIL;
    return mesh;
  }
  const MekRef<MekIPolySurface> surface = MekRef<MekIPolySurface>::Adopt(made);
  MekRef<MekIPolySurfaceVertexNormalConstLayer> normals;
  surface->GetVertexNormalConstLayer(normals);
  std::map<int, int> numbers;
  MekRef<MekIPolySurfaceVertexIterator> vertices;
  if (MekFailed(surface->GetVertexIterator(vertices)) || !vertices) return mesh;
  // The surface's facets turn as the face does when the form is positive, else against it.
  const short side = static_cast<short>((form < 0 ? -1 : 1) * face.GetOrientation());
  for (vertices->Begin(); !vertices->End(); vertices->Next()) {
    FaceMesh::Point point;
    surface->GetVertexPosition(vertices->Get(), point.position);
    if (normals) normals->Get(vertices->Get(), point.normal);
    point.normal = point.normal * side;
    numbers[vertices->Get()] = static_cast<int>(mesh.points.size());
    mesh.points.push_back(point);
  }
  MekRawCollint corners;
  for (int facet = 1; facet <= surface->GetNbFacets(); ++facet) {
    if (MekFailed(surface->GetFacetVertices(facet, corners)) || corners.Size() != 3) {
      mesh.hasPolygonsLeft = true;
      continue;
    }
    const int a = numbers[corners[1]], b = numbers[corners[2]], c = numbers[corners[3]];
    mesh.triangles.push_back(side > 0 ? std::array{a, b, c} : std::array{a, c, b});
  }
  return mesh;
}

// Rebuilds every face of a loaded body from its caches, repeats times, keeping the best time.
inline void Rebuild(MekBody& body, const MekTessellateParam& parameter, int repeats, Report& report) {
  report.faces = body.GetFaces().size();
  const long runsBefore = MekRIXTransaction::GetNbTessellationRuns();
  for (int repeat = 0; repeat < repeats; ++repeat) {
    const auto start = std::chrono::steady_clock::now();
    // Working mode 3 reads the cells' caches and meshes only a cell that has none.
    MekTessellateBodyBuilderStatic builder(&body, parameter);
    builder.SetWorkingMode(3);
    MekHZKTessBody* made = nullptr;
    if (MekFailed(builder.Run(made, 0, 1)) || !made) {
      report.error = "the static tessellated body could not be made";
      return;
    }
    const MekRef<MekHZKTessBody> tessBody = MekRef<MekHZKTessBody>::Adopt(made);
    report.meshes.resize(report.faces);
    for (std::size_t i = 0; MekFace * face : body.GetFaces())
      report.meshes[i++] = ReadPolySurface(*tessBody, *face, report.firstFailure);
    report.ms = std::min(report.ms,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  report.mesherRuns = MekRIXTransaction::GetNbTessellationRuns() - runsBefore;
  report.failed = report.triangles = 0;
  for (const FaceMesh& mesh : report.meshes) {
    report.failed += mesh.HasFailed();
    report.triangles += mesh.triangles.size();
  }
}

// Loads a saved model into a container of its own and rebuilds it.
inline Report LoadAndRebuild(const std::filesystem::path& file, const MekTessSettings& settings, int repeats) {
  Report report;
  report.modelBytes = std::filesystem::file_size(file);
  MekRIXStream stream(file.string().c_str(), MekRIXStream::kReadFile, 0, nullptr);
  MekIRIXLoadedBody loaded;
  if (MekIRIXObjectsLoad(stream, loaded) != S_OK) {
    report.error = "the model could not be loaded";
    return report;
  }
  Rebuild(*loaded._Body, CommandParameter(settings), repeats, report);
  MekCloseRIXContainer(loaded._Container);
  return report;
}

// The whole road on a body: cache, save to the file, load and rebuild. The caches are the difference between the
// model saved with them and without.
inline Report Run(MekBody& body, MekTessSettings& settings, const std::filesystem::path& file, int repeats) {
  const std::size_t bare = SavedBytes(body).size();
  if (!CacheBody(body, settings)) {
    Report report;
    report.faces = body.GetFaces().size();
    report.error = "the body cache command failed";
    return report;
  }
  if (!SaveToFile(body, file)) {
    Report report;
    report.error = "the model could not be saved to " + file.string();
    return report;
  }
  Report report = LoadAndRebuild(file, settings, repeats);
  report.cacheBytes = report.modelBytes > bare ? report.modelBytes - bare : 0;
  return report;
}

}  // namespace cache_road
