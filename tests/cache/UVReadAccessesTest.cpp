// The read accesses over an abstract topology: a topology that answers what a row asks for, over a fixture face of
// the codec's tests, whose compressed and classic entries are made by the compress drivers and the conversions.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekError.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "tessellation/cache/MekRIXUVEdgeCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVFaceCacheReadAccess2.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekTessClassicConversions.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVCacheMemPool.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/views/MekRIXUVDecodedEdgeMesh.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshBuffers2Impl.h"
#include "tessellation/views/MekRIXUVFaceMeshCheckStorage.h"
#include "tessellation/views/MekTessEdgeCacheBuffersView.h"
#include "tessellation/views/MekTessFaceCacheBuffersView.h"
#include "tessellation/views/MekUVEdgeCacheReader.h"
#include "tessellation/views/MekUVFaceCacheReader.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/codec/CapturedFaces.h"
#include "tests/support/codec/GridFaces.h"

namespace {

const MekRIXUVParam kKey(0.01, 2, 1, 1);

// A fixture topology whose cache queries answer what the test set.
class AnsweringTopology : public CellTopology {
 public:
  MekStatus _Found = S_FALSE;
  unsigned _Size = 0;
  const unsigned char* _Bytes = nullptr;
  MekRIXUVTessCodeVersion _Version;
  MekStatus _Classic = S_FALSE;
  MekTessEdgeDataCache* _EdgeCache = nullptr;
  MekTessFaceDataCache* _FaceCache = nullptr;
  // Which key form the last query came with: 1 UV, 2 classic.
  mutable int _KeyForm = 0;

  MekStatus Buffer(int form, unsigned& size, const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const {
    _KeyForm = form;
    size = _Size;
    bytes = _Bytes;
    version = _Version;
    return _Found;
  }
  template <class Cache>
  MekStatus Classic(Cache* given, Cache*& cache) const {
    cache = given;
    if (cache) cache->AddRef();
    return _Classic;
  }
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*, unsigned& size,
                              const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const override {
    return Buffer(1, size, bytes, version);
  }
  MekStatus GetEdgeMeshBuffer(MekUVEdgeHandle, const MekTessellateParamCache&, const MekSoftwareConfiguration*,
                              unsigned& size, const unsigned char*& bytes,
                              MekRIXUVTessCodeVersion& version) const override {
    return Buffer(2, size, bytes, version);
  }
  MekStatus GetFaceMeshBuffer(MekUVFaceHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*, unsigned& size,
                              const unsigned char*& bytes, MekRIXUVTessCodeVersion& version) const override {
    return Buffer(1, size, bytes, version);
  }
  MekStatus GetFaceMeshBuffer(MekUVFaceHandle, const MekTessellateParamCache&, const MekSoftwareConfiguration*,
                              unsigned& size, const unsigned char*& bytes,
                              MekRIXUVTessCodeVersion& version) const override {
    return Buffer(2, size, bytes, version);
  }
  MekStatus GetClassicEdgeCache(MekUVEdgeHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                MekTessEdgeDataCache*& cache) const override {
    return Classic(_EdgeCache, cache);
  }
  MekStatus GetClassicEdgeCache(MekUVEdgeHandle, const MekTessellateParamCache&, const MekSoftwareConfiguration*,
                                MekTessEdgeDataCache*& cache) const override {
    return Classic(_EdgeCache, cache);
  }
  MekStatus GetClassicFaceCache(MekUVFaceHandle, const MekRIXUVParam&, const MekSoftwareConfiguration*,
                                MekTessFaceDataCache*& cache) const override {
    return Classic(_FaceCache, cache);
  }
  MekStatus GetClassicFaceCache(MekUVFaceHandle, const MekTessellateParamCache&, const MekSoftwareConfiguration*,
                                MekTessFaceDataCache*& cache) const override {
    return Classic(_FaceCache, cache);
  }
};

// A blob that a compress driver made, freed with the test.
struct Blob {
  unsigned size = 0;
  unsigned char* bytes = nullptr;
  MekRIXUVTessCodeVersion version;
  ~Blob() { FreeBlob(bytes); }
};

// The fixture face with its first edge, their compressed blobs and classic caches, all read through one topology.
struct Fixture {
  std::unique_ptr<GridFace> _Face = MakeGridFace(GridPlan(4, 3, {}, [](GridFacePlan& p) { p._EdgesPerSide = 2; }));
  const TestEdgeMesh& _EdgeMesh = *_Face->_EdgeMeshes.begin()->second;
  Blob _EdgeBlob, _FaceBlob;
  AnsweringTopology _Topology;

  Fixture() {
    EXPECT_EQ(MekRIXUVCacheAccess2::CompressEdgeMesh(*_EdgeMesh.GetEdge(), kKey, nullptr, _EdgeMesh, _EdgeBlob.size,
                                                     _EdgeBlob.bytes, _EdgeBlob.version),
              S_OK);
    EXPECT_EQ(MekRIXUVCacheAccess2::CompressFaceMesh(*_Face->_Planar._Face, kKey, nullptr, _Face->_Fetcher,
                                                     _Face->_Mesh, _FaceBlob.size, _FaceBlob.bytes, _FaceBlob.version),
              S_OK);
    _Topology._EdgeCache = MakeClassicEdgeCache(_EdgeMesh, false);
    _Topology._FaceCache = MakeClassicFaceCache(_Face->_Mesh, false);
  }
  ~Fixture() {
    if (_Topology._EdgeCache) _Topology._EdgeCache->Release();
    if (_Topology._FaceCache) _Topology._FaceCache->Release();
  }
  void Compressed(bool ofFace) {
    const Blob& blob = ofFace ? _FaceBlob : _EdgeBlob;
    _Topology._Found = S_OK;
    _Topology._Size = blob.size;
    _Topology._Bytes = blob.bytes;
    _Topology._Version = blob.version;
  }
};

enum class Gives { Nothing, Compressed, Classic };

struct Row {
  const char* _Name;
  bool _Handle;
  MekStatus _Found;
  bool _Bytes;  // with S_OK: the blob, else no bytes
  MekStatus _Classic;
  bool _WithCache;
  MekStatus _Edge, _Face;
  Gives _Gives;
};

const Row kRows[] = {
    {"no handle", false, S_OK, true, S_OK, true, E_FAIL, E_FAIL, Gives::Nothing},
    {"a compressed entry", true, S_OK, true, S_OK, true, S_OK, S_OK, Gives::Compressed},
    {"a compressed entry without bytes", true, S_OK, false, S_OK, true, E_OUTOFMEMORY, E_FAIL, Gives::Nothing},
    {"a failing compressed query", true, E_OUTOFMEMORY, true, S_OK, true, E_OUTOFMEMORY, E_OUTOFMEMORY, Gives::Nothing},
    {"a classic entry", true, S_FALSE, false, S_OK, true, S_OK, S_OK, Gives::Classic},
    {"a classic query with no cache", true, S_FALSE, false, S_OK, false, E_FAIL, E_FAIL, Gives::Nothing},
    // S_FALSE is a success: without a cache it fails as S_OK does, and with one it gives the view.
    {"no entry at all", true, S_FALSE, false, S_FALSE, false, E_FAIL, E_FAIL, Gives::Nothing},
    {"a classic entry found with S_FALSE", true, S_FALSE, false, S_FALSE, true, S_OK, S_OK, Gives::Classic},
    {"a failing classic query", true, S_FALSE, false, E_FAIL, true, E_FAIL, E_FAIL, Gives::Nothing},
};

template <class View, class Compressed, class Classic>
void ExpectGives(const View* view, Gives gives, const char* name) {
  switch (gives) {
    case Gives::Nothing: EXPECT_EQ(view, nullptr) << name; break;
    case Gives::Compressed: EXPECT_NE(dynamic_cast<const Compressed*>(view), nullptr) << name; break;
    case Gives::Classic: EXPECT_NE(dynamic_cast<const Classic*>(view), nullptr) << name; break;
  }
}

}  // namespace

TEST(UVReadAccesses, EachAnswerOfTheTopologyGivesItsResultAndView) {
  for (const Row& row : kRows) {
    for (const bool ofFace : {false, true}) {
      for (const bool uvKey : {true, false}) {
        Fixture fixture;
        AnsweringTopology& topology = fixture._Topology;
        fixture.Compressed(ofFace);
        topology._Found = row._Found;
        if (!row._Bytes) topology._Bytes = nullptr;
        topology._Classic = row._Classic;
        if (!row._WithCache) {
          topology._EdgeCache->Release();
          topology._EdgeCache = nullptr;
          topology._FaceCache->Release();
          topology._FaceCache = nullptr;
        }
        const MekTessellateParamCache classicKey;
        const std::string name = std::string(row._Name) + (ofFace ? ", face" : ", edge") + (uvKey ? ", UV key" : "");
        if (ofFace) {
          MekRIXUVFaceCacheReadAccess2 access(topology);
          if (row._Handle) access.SetFaceHandle(fixture._Face->_Planar._Face);
          MekRIXUVFaceMeshBuffersItf2* view = nullptr;
          const MekStatus status = uvKey ? access.GetBuffersFromCache(kKey, nullptr, view)
                                         : access.GetBuffersFromCache(classicKey, nullptr, view);
          EXPECT_EQ(status, row._Face) << name;
          ExpectGives<MekRIXUVFaceMeshBuffersItf2, MekRIXUVFaceMeshBuffers2Impl, MekTessFaceCacheBuffersView>(
              view, row._Gives, name.c_str());
          if (view) {
            EXPECT_EQ(view->GetNbTriangles(), fixture._Face->_Mesh.GetNbTriangles()) << name;
          }
          delete view;
        } else {
          MekRIXUVEdgeCacheReadAccess2 access(topology);
          if (row._Handle) access.SetEdgeHandle(fixture._EdgeMesh.GetEdge());
          MekRIXUVEdgeMeshBuffersItf2* view = nullptr;
          const MekStatus status = uvKey ? access.GetBuffersFromCache(kKey, nullptr, view)
                                         : access.GetBuffersFromCache(classicKey, nullptr, view);
          EXPECT_EQ(status, row._Edge) << name;
          ExpectGives<MekRIXUVEdgeMeshBuffersItf2, MekRIXUVEdgeMeshBuffers2Impl, MekTessEdgeCacheBuffersView>(
              view, row._Gives, name.c_str());
          if (view) {
            EXPECT_EQ(view->GetNbPoints(), fixture._EdgeMesh.GetNbPoints()) << name;
          }
          delete view;
        }
        if (row._Handle) {
          EXPECT_EQ(topology._KeyForm, uvKey ? 1 : 2) << name;
        }
      }
    }
  }
}

TEST(UVReadAccesses, AViewKeepsThePoolAfterTheAccessIsGone) {
  Fixture fixture;
  fixture.Compressed(false);
  MekRIXUVEdgeMeshBuffersItf2* view = nullptr;
  {
    MekRIXUVEdgeCacheReadAccess2 access(fixture._Topology);
    EXPECT_EQ(access.ReleaseMemPool(), E_FAIL) << "no pool before the first read";
    access.SetEdgeHandle(fixture._EdgeMesh.GetEdge());
    ASSERT_EQ(access.GetBuffersFromCache(kKey, nullptr, view), S_OK);
    EXPECT_EQ(access.ReleaseMemPool(), S_OK);
    EXPECT_EQ(access.ReleaseMemPool(), S_OK) << "releases nothing";
  }
  unsigned coordCount = 0, tangentCount = 0, paramCount = 0;
  const double *coords = nullptr, *tangents = nullptr, *params = nullptr;
  bool callerOwns = false;
  EXPECT_EQ(
      view->GetBuffers(true, coordCount, coords, false, tangentCount, tangents, true, paramCount, params, callerOwns),
      S_OK);
  EXPECT_EQ(coordCount, fixture._EdgeMesh.GetNbPoints());
  EXPECT_NE(coords, nullptr);
  delete view;
}

// The load of a face blob raises the out-of-memory error: it reaches the caller, and the view is not kept.
TEST(UVReadAccesses, AnOutOfMemoryErrorWhileAFaceLoadsReachesTheCaller) {
  Fixture fixture;
  fixture.Compressed(true);
  MekRIXUVFaceCacheReadAccess2 access(fixture._Topology);
  access.SetFaceHandle(fixture._Face->_Planar._Face);
  bool raised = false;
  for (int n = 1; n < 400 && !raised; ++n) {
    MekRIXUVFaceMeshBuffersItf2* view = nullptr;
    MekFailAllocation(n);
    try {
      const MekStatus status = access.GetBuffersFromCache(kKey, nullptr, view);
      if (MekSucceeded(status)) {
        EXPECT_NE(view, nullptr);
      }
    } catch (const MekRIXNoMoreMemoryError&) {
      raised = true;
      EXPECT_EQ(view, nullptr);
    }
    MekFailAllocation(0);
    delete view;
  }
  EXPECT_TRUE(raised) << "some request of the load raises the error";
}

namespace {

// The blob cut to every proper prefix and with every single bit flipped in turn.
std::vector<std::vector<unsigned char>> Damaged(const Blob& blob) {
  const std::vector<unsigned char> original(blob.bytes, blob.bytes + blob.size);
  std::vector<std::vector<unsigned char>> damaged;
  for (std::size_t length = 1; length < original.size(); ++length)
    damaged.emplace_back(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length));
  for (std::size_t bit = 0; bit < 8 * original.size(); ++bit) {
    damaged.push_back(original);
    damaged.back()[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
  }
  return damaged;
}

void SetHandle(MekRIXUVFaceCacheReadAccess2& access, MekFace* face) { access.SetFaceHandle(face); }
void SetHandle(MekRIXUVEdgeCacheReadAccess2& access, MekEdge* edge) { access.SetEdgeHandle(edge); }

// The view that the read access of the cell's kind gives of the damaged bytes, handed to the copy: whether the copy
// took it whole.
template <class ReadAccess, class View, class Cell, class Copy>
bool CopiedWhole(AnsweringTopology& topology, Cell* cell, Copy copy) {
  ReadAccess access(topology);
  SetHandle(access, cell);
  View* view = nullptr;
  const MekStatus status = access.GetBuffersFromCache(kKey, nullptr, view);
  const std::unique_ptr<View> owned(view);
  return MekSucceeded(status) && view && copy(*view);
}

// Reads the damaged bytes of a face through the face read access, copying out the view whole into the check storage,
// and through the face reader, whose triangles must lie in range. Answers whether the copy took it whole.
bool ReadDamagedFace(AnsweringTopology& topology, MekFace* face) {
  const bool whole = CopiedWhole<MekRIXUVFaceCacheReadAccess2, MekRIXUVFaceMeshBuffersItf2>(
      topology, face, [face](MekRIXUVFaceMeshBuffersItf2& view) {
        MekRIXUVFaceMeshCheckStorage storage;
        return MekSucceeded(storage.FillFromBuffers(face, view));
      });
  const std::unique_ptr<MekUVFaceCacheReader> reader(MekUVFaceCacheReader::Create(topology));
  if (reader && MekSucceeded(reader->Read(face, kKey, nullptr))) {
    unsigned t = 0, b = 0, i = 0;
    const unsigned* corners = nullptr;
    bool inMeshOrder = false, owns = false;
    if (reader->GetTriangles(t, b, i, true, corners, inMeshOrder, owns) == S_OK) {
      for (std::uint64_t k = 0; corners && k < 3ull * t; ++k) EXPECT_LT(corners[k], reader->GetNbPoints());
    }
  }
  return whole;
}

// The same for an edge, copied out into a decoded edge mesh, and read by the edge reader.
bool ReadDamagedEdge(AnsweringTopology& topology, MekEdge* edge) {
  const bool whole = CopiedWhole<MekRIXUVEdgeCacheReadAccess2, MekRIXUVEdgeMeshBuffersItf2>(
      topology, edge, [](MekRIXUVEdgeMeshBuffersItf2& view) {
        auto* decoded = new MekRIXUVDecodedEdgeMesh;
        const bool filled = MekSucceeded(decoded->Fill(view, true));
        decoded->Release();
        return filled;
      });
  const std::unique_ptr<MekUVEdgeCacheReader> reader(MekUVEdgeCacheReader::Create(topology));
  if (reader) reader->Read(edge, kKey, nullptr);
  return whole;
}

// Every damaged form of the blob, found by the topology as a compressed entry. Out-of-memory errors that damaged
// counts raise are the caller's and count as errors. Answers how many were read whole.
int ReadEveryDamage(AnsweringTopology& topology, const Blob& blob, MekFace* face, MekEdge* edge) {
  int whole = 0;
  for (const auto& bytes : Damaged(blob)) {
    topology._Found = S_OK;
    topology._Version = blob.version;
    topology._Bytes = bytes.data();
    topology._Size = static_cast<unsigned>(bytes.size());
    try {
      whole += face ? ReadDamagedFace(topology, face) : ReadDamagedEdge(topology, edge);
    } catch (const MekRIXNoMoreMemoryError&) {
    }
  }
  return whole;
}

}  // namespace

// Every proper prefix and every single-bit flip of the stored blobs, read through the read accesses and the readers
// and copied out whole (the decoded edge mesh, the check storage of a face): an error, or data the copy accepts.
TEST(UVReadAccesses, DamagedBlobsGiveAnErrorOrInRangeData) {
  Fixture fixture;
  for (const bool ofFace : {false, true}) {
    const Blob& blob = ofFace ? fixture._FaceBlob : fixture._EdgeBlob;
    const int whole = ReadEveryDamage(fixture._Topology, blob, ofFace ? fixture._Face->_Planar._Face : nullptr,
                                      fixture._EdgeMesh.GetEdge());
    RecordProperty(ofFace ? "faces read" : "edges read", whole);
    EXPECT_LT(whole, static_cast<int>(Damaged(blob).size())) << "damage is found in some of them";
  }
}

// The same on real faces: the first face of each of these built-in bodies that the codec takes, and its first edge.
TEST(UVReadAccesses, DamagedBlobsOfRealFacesGiveAnErrorOrInRangeData) {
  for (const char* body : {"box", "plate_with_holes", "cone", "extruded_spline"}) {
    const SampleBody sample = LoadNamedBody(body);
    const auto faces = CaptureFaces(sample);
    const TraceCapture trace;
    bool found = false;
    for (const auto& captured : faces) {
      Blob faceBlob, edgeBlob;
      if (MekRIXUVCacheAccess2::CompressFaceMesh(*captured->_Face, kKey, nullptr, captured->_Fetcher, captured->_Mesh,
                                                 faceBlob.size, faceBlob.bytes, faceBlob.version) != S_OK)
        continue;
      const auto& [edge, edgeMesh] = *captured->_EdgeMeshes.begin();
      ASSERT_EQ(MekRIXUVCacheAccess2::CompressEdgeMesh(*const_cast<MekEdge*>(edge), kKey, nullptr, *edgeMesh,
                                                       edgeBlob.size, edgeBlob.bytes, edgeBlob.version),
                S_OK)
          << body;
      AnsweringTopology topology;
      ReadEveryDamage(topology, faceBlob, captured->_Face, nullptr);
      ReadEveryDamage(topology, edgeBlob, nullptr, const_cast<MekEdge*>(edge));
      if (HasFatalFailure()) FAIL() << body;
      found = true;
      break;
    }
    EXPECT_TRUE(found) << body << ": the codec takes some face";
  }
}
