#pragma once

// The codec road of mesh_body. The body tessellation command caches every cell of the body; then each edge mesh and
// each face mesh is read back from its cache, compressed into the cell's UV cache with the compression check on, and
// read once more through the decoded views. A face that the codec does not take is counted by the reason it gives.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/MekMathBox.h"
#include "platform/math/MekMathPoint.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekHZKBodyTessellateCache.h"
#include "platform/objects/MekTie.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/SampleBody.h"
#include "tessellation/cache/MekCellCacheBinding.h"
#include "tessellation/cache/MekRIXUVEdgeCacheAccess.h"
#include "tessellation/cache/MekRIXUVEdgeCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVFaceCacheAccess.h"
#include "tessellation/cache/MekRIXUVFaceCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXFaceBoundaryQuery.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/modeller/MekRIXBodyCacheCommand.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/views/MekRIXUVDecodedEdgeMesh.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf2.h"
#include "tessellation/views/MekRIXUVEdgeMeshFetcher.h"
#include "tessellation/views/MekRIXUVEdgeMeshView.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffersItf2.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tessellation/views/MekRIXUVFaceMeshRichItf.h"
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"

namespace codec_road {

// A face mesh read back from its cache, with the triangle adjacency and the grid positions that the compressor asks
// for: every inner point is given by its own UV.
class CachedFaceMesh final : public MekRIXUVFaceMeshRichItf {
 public:
  MekStatus Fill(MekFace& face, MekRIXUVFaceMeshBuffersItf2& buffers) {
    const MekStatus filled = _Mesh.FillFromBuffers(&face, buffers);
    if (MekFailed(filled)) return filled;
    const unsigned count = _Mesh.GetNbTriangles();
    _Corners.assign(count, {});
    _Opposite.assign(count, {{{-1, -1}, {-1, -1}, {-1, -1}}});
    _TrianglesOfPoint.assign(_Mesh.GetNbPoints(), {});
    std::map<std::pair<unsigned, unsigned>, std::pair<int, int>> sides;
    for (unsigned t = 0; t < count; ++t) {
      auto& [a, b, c] = _Corners[t];
      if (MekFailed(_Mesh.GetTriangleCorners(t, a, b, c))) return E_FAIL;
      const unsigned corners[3] = {a, b, c};
      for (int k = 0; k < 3; ++k) {
        if (corners[k] >= _TrianglesOfPoint.size()) return E_FAIL;
        _TrianglesOfPoint[corners[k]].push_back(t);
        sides[{corners[(k + 1) % 3], corners[(k + 2) % 3]}] = {static_cast<int>(t), k};
      }
    }
    for (unsigned t = 0; t < count; ++t) {
      const unsigned corners[3] = {_Corners[t][0], _Corners[t][1], _Corners[t][2]};
      for (int k = 0; k < 3; ++k)
        if (const auto found = sides.find({corners[(k + 2) % 3], corners[(k + 1) % 3]}); found != sides.end())
          _Opposite[t][k] = found->second;
    }
    return S_OK;
  }

  MekFace* GetFace() const override { return _Mesh.GetFace(); }
  unsigned GetNbPoints() const override { return _Mesh.GetNbPoints(); }
  bool AreCoordsAvailable() const override { return _Mesh.AreCoordsAvailable(); }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override {
    return _Mesh.GetCoords(i, x, y, z);
  }
  bool AreNormalsAvailable() const override { return _Mesh.AreNormalsAvailable(); }
  MekStatus GetNormal(unsigned i, double& x, double& y, double& z) const override {
    return _Mesh.GetNormal(i, x, y, z);
  }
  bool AreUVsAvailable() const override { return _Mesh.AreUVsAvailable(); }
  MekStatus GetUV(unsigned i, double& u, double& v) const override { return _Mesh.GetUV(i, u, v); }
  unsigned GetNbTriangles() const override { return _Mesh.GetNbTriangles(); }
  bool AreTrianglesOrientedAsFace() const override { return _Mesh.AreTrianglesOrientedAsFace(); }
  MekStatus GetTriangleCorners(unsigned t, unsigned& a, unsigned& b, unsigned& c) const override {
    return _Mesh.GetTriangleCorners(t, a, b, c);
  }
  bool IsOptionalDataAvailable() const override { return false; }
  MekStatus GetOptionalData() const override { return E_FAIL; }
  unsigned GetNbPointsOnEdge(MekEdge* edge) const override { return _Mesh.GetNbPointsOnEdge(edge); }
  MekStatus GetPointOnEdge(MekEdge* edge, unsigned k, unsigned& index) const override {
    return _Mesh.GetPointOnEdge(edge, k, index);
  }
  MekStatus GetPointsOnEdge(MekEdge* edge, MekRawCollMekULONG32& indices) const override {
    return _Mesh.GetPointsOnEdge(edge, indices);
  }
  bool AreEdgeParamsAvailable() const override { return _Mesh.AreEdgeParamsAvailable(); }
  // The cache holds the parameters of the edge's curve; the codec takes them from 0 at the start vertex to 1 at the
  // end.
  MekStatus GetParamOnEdge(MekEdge* edge, unsigned k, double& w) const override {
    const MekStatus status = _Mesh.GetParamOnEdge(edge, k, w);
    if (MekFailed(status) || !edge || !edge->GetStartPoint() || !edge->GetEndPoint()) return status;
    const double start = edge->GetStartPoint()->GetParam().GetParam(), end = edge->GetEndPoint()->GetParam().GetParam();
    if (end == start) return E_FAIL;
    w = (w - start) / (end - start);
    return status;
  }
  bool AreEdgeTangentsAvailable() const override { return _Mesh.AreEdgeTangentsAvailable(); }
  MekStatus GetTangentOnEdge(MekEdge* edge, unsigned k, double& x, double& y, double& z) const override {
    return _Mesh.GetTangentOnEdge(edge, k, x, y, z);
  }
  bool IsCrvParamSubdivisionAvailable() const override { return _Mesh.IsCrvParamSubdivisionAvailable(); }
  bool IsCrvParamSubdivisionAvailableForEdge(MekEdge& edge) const override {
    return _Mesh.HasCrvParamSubdivision(edge);
  }
  MekStatus GetCrvParamSubdivision(MekEdge* edge, MekRIXUVParamSubdivision1D& subdivision) const override {
    return _Mesh.GetCrvParamSubdivision(edge, subdivision);
  }
  MekStatus GetPositionOnGrid(unsigned i, unsigned& iu, unsigned& iv, unsigned& kind) const override {
    if (i >= GetNbPoints()) return E_FAIL;
    iu = iv = 0;
    kind = 2;
    return S_OK;
  }
  MekStatus GetOppositeCorner(unsigned t, unsigned char corner, unsigned& oppositeTriangle,
                              unsigned char& oppositeCorner) const override {
    if (t >= _Opposite.size() || corner > 2) return E_FAIL;
    const auto [triangle, k] = _Opposite[t][corner];
    if (triangle < 0) return S_FALSE;
    oppositeTriangle = static_cast<unsigned>(triangle);
    oppositeCorner = static_cast<unsigned char>(k);
    return S_OK;
  }
  MekStatus GetTrianglesOfVertex(unsigned point, MekRawCollMekULONG32& triangles) const override {
    if (point >= _TrianglesOfPoint.size()) return E_FAIL;
    for (const unsigned t : _TrianglesOfPoint[point]) triangles.Append(t);
    return S_OK;
  }

 private:
  MekRIXUVFaceMeshCheckStorage _Mesh;
  std::vector<std::array<unsigned, 3>> _Corners;
  std::vector<std::array<std::pair<int, int>, 3>> _Opposite;
  std::vector<std::vector<unsigned>> _TrianglesOfPoint;
};

struct DecodedEdgeRelease {
  void operator()(MekRIXUVDecodedEdgeMesh* mesh) const { mesh->Release(); }
};

// An edge mesh read back from its cache, which also gives the box of its points that the compressor asks for.
class CachedEdgeMesh final : public MekRIXUVEdgeMeshRichItf {
 public:
  CachedEdgeMesh(MekRIXUVDecodedEdgeMesh* mesh, MekEdge* edge) : _View(mesh, edge) {}

  MekEdge* GetEdge() const override { return _View.GetEdge(); }
  unsigned GetNbPoints() const override { return _View.GetNbPoints(); }
  bool AreCoordsAvailable() const override { return _View.AreCoordsAvailable(); }
  MekStatus GetCoords(unsigned i, double& x, double& y, double& z) const override {
    return _View.GetCoords(i, x, y, z);
  }
  MekStatus GetCoordsBoundingBox(MekMathBox& box) const override {
    box = {};
    for (unsigned i = 0; i < GetNbPoints(); ++i) {
      double x = 0, y = 0, z = 0;
      if (MekFailed(GetCoords(i, x, y, z))) return E_FAIL;
      box.AddInside(MekMathPoint(x, y, z));
    }
    return GetNbPoints() == 0 ? E_FAIL : S_OK;
  }
  bool AreTangentsAvailable() const override { return _View.AreTangentsAvailable(); }
  MekStatus GetTangent(unsigned i, double& x, double& y, double& z) const override {
    return _View.GetTangent(i, x, y, z);
  }
  bool AreParamsAvailable() const override { return _View.AreParamsAvailable(); }
  MekStatus GetNormalizedParam(unsigned i, double& t) const override { return _View.GetNormalizedParam(i, t); }
  bool IsParamSubdivisionAvailable() const override { return _View.IsParamSubdivisionAvailable(); }
  MekStatus GetParamSubdivision(MekRIXUVParamSubdivision1D& subdivision) const override {
    return _View.GetParamSubdivision(subdivision);
  }

 private:
  MekRIXUVEdgeMeshView _View;
};

// The edge meshes of the body read back from their caches, handed to the face compressor.
class CachedEdges final : public MekRIXUVEdgeMeshFetcher {
 public:
  const MekRIXUVEdgeMeshRichItf* FetchEdgeMesh(MekEdge* edge) const override {
    const auto found = _Views.find(edge);
    return found == _Views.end() ? nullptr : found->second.get();
  }
  void Add(MekEdge& edge, std::unique_ptr<CachedEdgeMesh> view) { _Views[&edge] = std::move(view); }

 private:
  std::map<const MekEdge*, std::unique_ptr<CachedEdgeMesh>> _Views;
};

// Captures the trace stream while it lives.
class TraceText {
 public:
  TraceText() : _Sink(_Text), _Earlier(MekRIXOutput::SetOut(&_Sink)) {}
  ~TraceText() { MekRIXOutput::SetOut(_Earlier); }
  TraceText(const TraceText&) = delete;
  TraceText& operator=(const TraceText&) = delete;
  const std::string& Text() const { return _Text; }

 private:
  std::string _Text;
  MekRIXOutput _Sink;
  MekRIXOutput* _Earlier;
};

// Switches the compression check on for the road and puts the earlier value back.
class CheckingCompression {
 public:
  CheckingCompression() : _Earlier(MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression) {
    MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression = 1;
  }
  ~CheckingCompression() { MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression = _Earlier; }
  CheckingCompression(const CheckingCompression&) = delete;
  CheckingCompression& operator=(const CheckingCompression&) = delete;

 private:
  int _Earlier;
};

struct Report {
  std::size_t faces = 0, failed = 0, triangles = 0, blobBytes = 0, checkFailed = 0;
  std::map<std::string, std::size_t> refused;  // faces and edges by the reason the codec gave
  double ms = std::numeric_limits<double>::infinity();
  bool cached = false;
};

// The reason that a failed store wrote first, in one word, or a plain one when it wrote nothing.
inline std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (const std::size_t at = line.find("]  "); at != std::string::npos) line = line.substr(at + 3);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  for (char& letter : line)
    if (letter == ' ') letter = '_';
  return line.empty() ? "not_compressed" : line;
}

// What sets a refused face apart, from its boundary as the codec walks it: no loop at all (a closed face such as a
// torus), a loop of a single edge, an edge that the face uses twice (a seam), several loops; else the reason that the
// codec wrote.
inline std::string RefusalReason(MekFace& face, const MekRIXUVFaceMeshRichItf& mesh, const std::string& trace) {
  MekListPtrMekCell edges;
  MekRawCollint layout;
  unsigned char notChained = 0, irregular = 0, rebuilt = 0;
  if (MekFailed(MekRIXFaceBoundaryQuery::GetAllEdges(face, &mesh, false, true, edges, &layout, notChained, irregular,
                                                     rebuilt)) ||
      layout.Size() < 1)
    return FirstLine(trace);
  const int loops = layout[1];
  std::vector<int> seen;
  bool oneEdgeLoop = false, seam = false;
  for (int loop = 0, at = 2; loop < loops && at <= layout.Size(); ++loop) {
    const int count = layout[at++];
    oneEdgeLoop = oneEdgeLoop || count == 1;
    for (int k = 0; k < count && at <= layout.Size(); ++k, ++at) {
      const int edge = layout[at] < 0 ? -layout[at] : layout[at];
      seam = seam || std::find(seen.begin(), seen.end(), edge) != seen.end();
      seen.push_back(edge);
    }
  }
  if (loops == 0) return "closed_face";
  if (oneEdgeLoop) return "one_edge_loop";
  if (seam) return "seam";
  if (loops > 1) return "several_loops";
  return FirstLine(trace);
}

inline bool IsCheckFailure(const std::string& text) {
  return text.find("after Decompression") != std::string::npos ||
         text.find("Decompression Failed") != std::string::npos;
}

// A blob that the codec filed on a cell, copied out of its cache.
struct Blob {
  MekCell* cell = nullptr;
  MekRIXUVTessCodeVersion version;
  std::vector<unsigned char> bytes;
};

// The keys of the road: the one under which the body command files its caches, and the one under which the road
// files the compressed meshes. They hold the latest registered configuration while they live.
class Keys {
 public:
  explicit Keys(const MekTessSettings& settings)
      : _Configuration(MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig()),
        _Parameter(_Configuration, settings.GetSag(), MekTessellateParam::Classic),
        _CodecKey(settings.GetSag(), settings.GetMaxAngle(), settings.GetStep(), MekTessellateParam::Compressed, 0) {
    MekRIXBodyCacheCommand::FillParameters(settings, _Parameter);
    _Parameter.GetTessellateParamCache(_CommandKey);
  }
  ~Keys() { _Configuration->Release(); }
  Keys(const Keys&) = delete;
  Keys& operator=(const Keys&) = delete;

  MekSoftwareConfiguration* Configuration() const { return _Configuration; }
  const MekTessellateParam& Parameter() const { return _Parameter; }
  const MekTessellateParamCache& CommandKey() const { return _CommandKey; }
  const MekRIXUVParam& CodecKey() const { return _CodecKey; }

 private:
  MekSoftwareConfiguration* _Configuration;
  MekTessellateParam _Parameter;
  MekTessellateParamCache _CommandKey;
  MekRIXUVParam _CodecKey;
};

// Caches every cell through the body command, as the modeller asks it to, and sends every edge and face mesh through
// the codec with the compression check on, leaving the compressed meshes in the cells' caches.
inline Report Compress(SampleBody& sample, MekTessSettings& settings, const Keys& keys) {
  Report report;
  MekBody& body = *sample._Body;
  report.faces = body.GetFaces().size();

  const MekTieCreator factory = MekFindTieInDictionary("MekRIXBodyTessellateCache", IID_MekHZKBodyTessellateCache);
  MekIRIXBaseUnknown* made = factory ? factory(sample._Body, nullptr) : nullptr;
  if (auto* command = dynamic_cast<MekHZKBodyTessellateCache*>(made)) {
    report.cached = !MekFailed(command->Update(&settings));
    Tie_Release(*command);
  }

  MekSoftwareConfiguration* configuration = keys.Configuration();
  const CheckingCompression checking;
  MekRIXUVTopoRIXImpl topology(body.GetFaces().empty() ? -1 : MekCellCacheResolution(*body.GetFaces().begin()));
  CachedEdges edges;
  MekRIXUVEdgeCacheAccess edgeAccess;
  for (MekEdge* edge : body.GetEdges()) {
    MekRIXUVEdgeCacheReadAccess2 reading(topology);
    reading.SetEdgeHandle(edge);
    MekRIXUVEdgeMeshBuffersItf2* read = nullptr;
    const MekStatus found = reading.GetBuffersFromCache(keys.CommandKey(), configuration, read);
    const std::unique_ptr<MekRIXUVEdgeMeshBuffersItf2> buffers(read);
    if (MekFailed(found) || !buffers) continue;
    const std::unique_ptr<MekRIXUVDecodedEdgeMesh, DecodedEdgeRelease> decoded(new MekRIXUVDecodedEdgeMesh);
    if (MekFailed(decoded->Fill(*buffers, true))) continue;
    auto view = std::make_unique<CachedEdgeMesh>(decoded.get(), edge);
    edgeAccess.SetCell(*edge);
    const TraceText trace;
    const MekStatus stored = edgeAccess.AddToCache(keys.CodecKey(), configuration, *view);
    if (MekFailed(stored)) {
      if (IsCheckFailure(trace.Text()))
        ++report.checkFailed;
      else
        ++report.refused["edge:" + FirstLine(trace.Text())];
    }
    edges.Add(*edge, std::move(view));
  }

  MekRIXUVFaceCacheAccess faceAccess;
  for (MekFace* face : body.GetFaces()) {
    MekRIXUVFaceCacheReadAccess2 reading(topology);
    reading.SetFaceHandle(face);
    MekRIXUVFaceMeshBuffersItf2* read = nullptr;
    const MekStatus found = reading.GetBuffersFromCache(keys.CommandKey(), configuration, read);
    const std::unique_ptr<MekRIXUVFaceMeshBuffersItf2> buffers(read);
    CachedFaceMesh mesh;
    if (MekFailed(found) || !buffers || MekFailed(mesh.Fill(*face, *buffers))) {
      ++report.failed;
      continue;
    }
    faceAccess.SetCell(*face);
    const TraceText trace;
    if (MekFailed(faceAccess.AddToCache(keys.CodecKey(), configuration, edges, mesh))) {
      if (IsCheckFailure(trace.Text()))
        ++report.checkFailed;
      else
        ++report.refused["face:" + RefusalReason(*face, mesh, trace.Text())];
    }
  }
  return report;
}

// The blob of a cell's compressed mesh and the code version it was written in, or null when the codec took none for
// the cell.
inline const unsigned char* CompressedBlob(MekCell& cell, const Keys& keys, unsigned& size,
                                           MekRIXUVTessCodeVersion& version) {
  const unsigned char* blob = nullptr;
  size = 0;
  return MekRIXUVCacheAccess::GetMeshBufferOfCell(&cell, keys.CodecKey(), keys.Configuration(),
                                                  MekCellCacheResolution(&cell), size, blob, version) == S_OK
             ? blob
             : nullptr;
}

// Reads every face that the codec took through the decoded views: adds the blobs' bytes and the faces' triangles to
// the report, and counts a face as failed when its blob does not decode. When blobs is given, it also receives a copy
// of each face's blob. A reader that reads the body many times keeps one access, whose pool then serves every read.
inline void DecodeFaces(MekBody& body, const Keys& keys, Report& report, MekRIXUVFaceCacheAccess& faceAccess,
                        std::vector<Blob>* blobs = nullptr) {
  for (MekFace* face : body.GetFaces()) {
    unsigned size = 0;
    MekRIXUVTessCodeVersion version;
    const unsigned char* blob = CompressedBlob(*face, keys, size, version);
    if (!blob) continue;
    report.blobBytes += size;
    if (blobs) blobs->push_back({face, version, {blob, blob + size}});
    faceAccess.SetCell(*face);
    MekRIXUVFaceMeshBuffersItf* read = nullptr;
    const MekStatus decoded = faceAccess.GetBuffersFromCache(keys.CodecKey(), keys.Configuration(), read);
    const std::unique_ptr<MekRIXUVFaceMeshBuffersItf> buffers(read);
    if (MekFailed(decoded) || !buffers)
      ++report.failed;
    else
      report.triangles += buffers->GetNbTriangles();
  }
}

inline void DecodeFaces(MekBody& body, const Keys& keys, Report& report, std::vector<Blob>* blobs = nullptr) {
  MekRIXUVFaceCacheAccess faceAccess;
  DecodeFaces(body, keys, report, faceAccess, blobs);
}

// Takes the road's caches off the body, so that it is as it came.
inline void Clear(SampleBody& sample, const Keys& keys) {
  MekBody& body = *sample._Body;
  MekRIXZorTessellator cleaner(keys.Parameter(), sample._Factory.get());
  cleaner.ClearBodyCache(body);
  MekRIXUVEdgeCacheAccess edgeAccess;
  for (MekEdge* edge : body.GetEdges()) {
    edgeAccess.SetCell(*edge);
    edgeAccess.RemoveFromCache(keys.CodecKey(), keys.Configuration());
  }
  MekRIXUVFaceCacheAccess faceAccess;
  for (MekFace* face : body.GetFaces()) {
    faceAccess.SetCell(*face);
    faceAccess.RemoveFromCache(keys.CodecKey(), keys.Configuration());
  }
}

// Runs the codec road on the sample at the settings given. When blobs is given, it also receives a copy of every
// blob that the codec filed, edges first, before the caches go.
inline Report Run(SampleBody& sample, MekTessSettings& settings, std::vector<Blob>* blobs = nullptr) {
  const Keys keys(settings);
  Report report = Compress(sample, settings, keys);
  for (MekEdge* edge : sample._Body->GetEdges()) {
    unsigned size = 0;
    MekRIXUVTessCodeVersion version;
    const unsigned char* blob = CompressedBlob(*edge, keys, size, version);
    if (!blob) continue;
    report.blobBytes += size;
    if (blobs) blobs->push_back({edge, version, {blob, blob + size}});
  }
  const auto start = std::chrono::steady_clock::now();
  DecodeFaces(*sample._Body, keys, report, blobs);
  report.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Clear(sample, keys);
  return report;
}

}  // namespace codec_road
