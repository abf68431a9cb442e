#pragma once

// The cache road of mesh_body. The body cache command caches every cell of the body and makes the caches persistent;
// the model is saved with them, loaded into a container of its own, and every face is rebuilt from its caches through
// the static tessellated body, with no mesher run after the load.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "examples/FaceMesh.h"
#include "examples/ObjFile.h"
#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekHZKTessBody.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekHZKBodyTessellateCache.h"
#include "platform/objects/MekTie.h"
#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekInstrumentation.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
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
  std::vector<Polyline> wires;     // one for each edge that bounds no face
  std::vector<MekStatus> answers;  // what the static tessellated body answered for each face
  std::string error;               // what stopped the road before the rebuild, when something did
  bool modelFileFailed = false;    // the error is that the model file could not be saved or loaded
  bool outOfMemory = false;        // the error is that the step ran out of memory
  MekStatus firstFailure = S_OK;   // what the static tessellated body answered for the first face it did not give
};

// What went wrong in a step, and that it ran out of memory when it did.
inline std::string Failure(const std::string& what, MekStatus answer) {
  return answer == E_OUTOFMEMORY ? what + ": out of memory" : what;
}

// The parameters of the body cache command's run at these settings.
inline MekTessellateParam CommandParameter(const MekTessSettings& settings) {
  MekSoftwareConfiguration* configuration = MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig();
  MekTessellateParam parameter(configuration, settings.GetSag(), MekTessellateParam::Classic);
  configuration->Release();
  MekRIXBodyCacheCommand::FillParameters(settings, parameter);
  return parameter;
}

// Runs operations of the body cache command on the body, through the adapter that the modeller reaches. E_FAIL when
// the body has no such command.
template <class Operations>
MekStatus RunCommand(MekBody& body, Operations operations) {
  const MekTieCreator factory = MekFindTieInDictionary("MekRIXBodyTessellateCache", IID_MekHZKBodyTessellateCache);
  auto* command = dynamic_cast<MekHZKBodyTessellateCache*>(factory ? factory(&body, nullptr) : nullptr);
  if (!command) return E_FAIL;
  const MekStatus result = operations(*command);
  Tie_Release(*command);
  return result;
}

// Updates the caches of every cell and makes them persistent: what the command answered.
inline MekStatus CacheCells(MekBody& body, MekTessSettings& settings) {
  return RunCommand(body, [&settings](MekHZKBodyTessellateCache& command) {
    const MekStatus updated = command.Update(&settings);
    return MekFailed(updated) ? updated : command.SetPersistent(&settings);
  });
}

inline bool CacheBody(MekBody& body, MekTessSettings& settings) { return !MekFailed(CacheCells(body, settings)); }

// Makes the caches of every cell persistent again: those of a loaded model are not.
inline MekStatus MakePersistent(MekBody& body, MekTessSettings& settings) {
  return RunCommand(body, [&settings](MekHZKBodyTessellateCache& command) { return command.SetPersistent(&settings); });
}

// The model's bytes as the platform's save writes them.
inline std::vector<unsigned char> SavedBytes(const MekBody& body) {
  MekRIXStream stream;
  if (MekIRIXObjectsSave(stream, body) != S_OK) return {};
  return {stream.GetData(), stream.GetData() + stream.GetLength()};
}

inline MekStatus SaveToFile(const MekBody& body, const std::filesystem::path& file) {
  MekRIXStream stream(file.string().c_str(), MekRIXStream::kWriteFile, 0, nullptr);
  const MekStatus saved = MekIRIXObjectsSave(stream, body);
  const MekStatus closed = stream.Close();
  return saved != S_OK ? (MekFailed(saved) ? saved : E_FAIL) : closed != S_OK ? E_FAIL : S_OK;
}

// Numbers the vertices of a surface from 0 in the order its iterator gives them. A surface's indexes need neither
// start at 1 nor follow each other; when they do follow each other, as a mesh's usually do, no table is needed.
class VertexNumbers {
 public:
  void Clear(std::size_t count) {
    _Indexes.clear();
    _Indexes.reserve(count);
    _Table.clear();
  }
  void Add(int index) { _Indexes.push_back(index); }
  // Call once every index is in.
  void Finish() {
    _Follow = true;
    for (std::size_t k = 1; k < _Indexes.size() && _Follow; ++k) _Follow = _Indexes[k] == _Indexes[k - 1] + 1;
    if (_Follow) return;
    _Table.reserve(_Indexes.size());
    for (std::size_t k = 0; k < _Indexes.size(); ++k) _Table.emplace(_Indexes[k], static_cast<int>(k));
  }
  // -1 for an index that the surface did not list.
  int Of(int index) const {
    if (_Follow) {
      const long long number = static_cast<long long>(index) - (_Indexes.empty() ? 0 : _Indexes.front());
      return number >= 0 && number < static_cast<long long>(_Indexes.size()) ? static_cast<int>(number) : -1;
    }
    const auto found = _Table.find(index);
    return found == _Table.end() ? -1 : found->second;
  }

 private:
  std::vector<int> _Indexes;
  std::unordered_map<int, int> _Table;
  bool _Follow = true;
};

// One face of the static tessellated body as plain triangles facing out of the material. A mesh passed in lends its
// arrays, as a viewer reading the body again would reuse its own.
inline FaceMesh ReadPolySurface(MekHZKTessBody& tessBody, const MekBody& body, MekFace& face, MekStatus& failure,
                                FaceMesh mesh = {}) {
  mesh.points.clear();
  mesh.triangles.clear();
  mesh.hasPolygonsLeft = false;
  // The side of the surface out of the material, which the triangles face.
  mesh.orientation = static_cast<short>(face.GetOrientation() * face.GetOrientationInBody(body).value_or(1));
  MekIPolySurface* made = nullptr;
  short form = 1;
  const MekStatus status = tessBody.GetPolySurface(&face, made, &form);
  // A failed rebuild may still hand out the surface it began; it is ours to give back either way.
  const MekRef<MekIPolySurface> surface = MekRef<MekIPolySurface>::Adopt(made);
  if (MekFailed(status) || !surface) {
    if (failure == S_OK) failure = MekFailed(status) ? status : E_FAIL;
    return mesh;
  }
  MekRef<MekIPolySurfaceVertexNormalConstLayer> normals;
  surface->GetVertexNormalConstLayer(normals);
  MekRef<MekIPolySurfaceVertexIterator> vertices;
  if (MekFailed(surface->GetVertexIterator(vertices)) || !vertices) return mesh;
  // The surface's facets face out of the material when the form is positive, as the face does in its body, and
  // into it when the form is negative.
  const short side = static_cast<short>(form < 0 ? -1 : 1);
  VertexNumbers numbers;
  numbers.Clear(static_cast<std::size_t>(std::max(0, surface->GetNbVertices())));
  mesh.points.reserve(static_cast<std::size_t>(std::max(0, surface->GetNbVertices())));
  for (vertices->Begin(); !vertices->End(); vertices->Next()) {
    FaceMesh::Point point;
    surface->GetVertexPosition(vertices->Get(), point.position);
    if (normals) normals->Get(vertices->Get(), point.normal);
    point.normal = point.normal * side;
    numbers.Add(vertices->Get());
    mesh.points.push_back(point);
  }
  numbers.Finish();
  MekRawCollint corners;
  mesh.triangles.reserve(static_cast<std::size_t>(std::max(0, surface->GetNbFacets())));
  for (int facet = 1; facet <= surface->GetNbFacets(); ++facet) {
    if (MekFailed(surface->GetFacetVertices(facet, corners)) || corners.Size() != 3) {
      mesh.hasPolygonsLeft = true;
      continue;
    }
    const int a = numbers.Of(corners[1]), b = numbers.Of(corners[2]), c = numbers.Of(corners[3]);
    if (a < 0 || b < 0 || c < 0) {
      mesh.hasPolygonsLeft = true;  // a corner that the surface does not list
      continue;
    }
    mesh.triangles.push_back(side > 0 ? std::array{a, b, c} : std::array{a, c, b});
  }
  return mesh;
}

// The polyline of an edge of the static tessellated body; empty when it gives none.
inline Polyline ReadPolyCurve(MekHZKTessBody& tessBody, MekEdge& edge) {
  Polyline wire;
  MekIPolyCurve* made = nullptr;
  const MekStatus status = tessBody.GetPolyCurve(&edge, made, nullptr);
  const MekRef<MekIPolyCurve> curve = MekRef<MekIPolyCurve>::Adopt(made);
  if (MekFailed(status) || !curve || curve->GetNbVertices() <= 0) return wire;
  for (int vertex = curve->GetFirstVertex(), k = 0; k < curve->GetNbVertices(); vertex = curve->GetNextVertex(vertex)) {
    MekMathPoint position;
    if (MekFailed(curve->GetVertexPosition(vertex, position))) return {};
    wire.push_back(position);
    if (++k < curve->GetNbVertices() && vertex == curve->GetLastVertex()) return {};
  }
  return wire;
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
    if (const MekStatus built = builder.Run(made, 0, 1); MekFailed(built) || !made) {
      if (made) made->Release();
      report.error = Failure("the static tessellated body could not be made", built);
      report.outOfMemory = built == E_OUTOFMEMORY;
      return;
    }
    const MekRef<MekHZKTessBody> tessBody = MekRef<MekHZKTessBody>::Adopt(made);
    report.meshes.resize(report.faces);
    report.answers.assign(report.faces, S_OK);
    for (auto mesh = report.meshes.begin(); MekFace * face : body.GetFaces()) {
      MekStatus& answer = report.answers[static_cast<std::size_t>(mesh - report.meshes.begin())];
      *mesh = ReadPolySurface(*tessBody, body, *face, answer, std::move(*mesh));
      if (report.firstFailure == S_OK) report.firstFailure = answer;
      ++mesh;
    }
    report.ms = std::min(report.ms,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    report.wires.clear();
    for (MekEdge* edge : body.GetEdges())
      if (edge->GetUses().empty()) report.wires.push_back(ReadPolyCurve(*tessBody, *edge));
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
  if (const MekStatus answer = MekIRIXObjectsLoad(stream, loaded); answer != S_OK) {
    report.error = Failure("'" + file.string() + "' could not be loaded as a model", answer);
    report.outOfMemory = answer == E_OUTOFMEMORY;
    report.modelFileFailed = answer != E_OUTOFMEMORY;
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
  if (const MekStatus answer = CacheCells(body, settings); MekFailed(answer)) {
    Report report;
    report.faces = body.GetFaces().size();
    report.error = Failure("the body cache command failed", answer);
    report.outOfMemory = answer == E_OUTOFMEMORY;
    return report;
  }
  if (const MekStatus answer = SaveToFile(body, file); answer != S_OK) {
    Report report;
    report.error = Failure("the model could not be saved to " + file.string(), answer);
    report.outOfMemory = answer == E_OUTOFMEMORY;
    report.modelFileFailed = answer != E_OUTOFMEMORY;
    return report;
  }
  Report report = LoadAndRebuild(file, settings, repeats);
  report.cacheBytes = report.modelBytes > bare ? report.modelBytes - bare : 0;
  return report;
}

}  // namespace cache_road
