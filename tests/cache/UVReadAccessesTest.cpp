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

// Every proper prefix and every single-bit flip of the stored blobs, read through the read accesses and copied out
// whole (the decoded edge mesh, the check storage of a face): an error, or data the copy accepts. Out-of-memory errors
// that damaged counts raise are the caller's and count as errors.
TEST(UVReadAccesses, DamagedBlobsGiveAnErrorOrInRangeData) {
  Fixture fixture;
  for (const bool ofFace : {false, true}) {
    const Blob& blob = ofFace ? fixture._FaceBlob : fixture._EdgeBlob;
    const std::vector<unsigned char> original(blob.bytes, blob.bytes + blob.size);
    std::vector<std::vector<unsigned char>> damaged;
    for (std::size_t length = 1; length < original.size(); ++length)
      damaged.emplace_back(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t bit = 0; bit < 8 * original.size(); ++bit) {
      damaged.push_back(original);
      damaged.back()[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    }
    int read = 0;
    for (const auto& bytes : damaged) {
      fixture.Compressed(ofFace);
      fixture._Topology._Bytes = bytes.data();
      fixture._Topology._Size = static_cast<unsigned>(bytes.size());
      try {
        if (ofFace) {
          MekRIXUVFaceCacheReadAccess2 access(fixture._Topology);
          access.SetFaceHandle(fixture._Face->_Planar._Face);
          MekRIXUVFaceMeshBuffersItf2* view = nullptr;
          const MekStatus status = access.GetBuffersFromCache(kKey, nullptr, view);
          const std::unique_ptr<MekRIXUVFaceMeshBuffersItf2> owned(view);
          if (MekSucceeded(status) && view) {
            MekRIXUVFaceMeshCheckStorage storage;
            read += MekSucceeded(storage.FillFromBuffers(fixture._Face->_Planar._Face, *view));
          }
        } else {
          MekRIXUVEdgeCacheReadAccess2 access(fixture._Topology);
          access.SetEdgeHandle(fixture._EdgeMesh.GetEdge());
          MekRIXUVEdgeMeshBuffersItf2* view = nullptr;
          const MekStatus status = access.GetBuffersFromCache(kKey, nullptr, view);
          const std::unique_ptr<MekRIXUVEdgeMeshBuffersItf2> owned(view);
          if (MekSucceeded(status) && view) {
            auto* decoded = new MekRIXUVDecodedEdgeMesh;
            read += MekSucceeded(decoded->Fill(*view, true));
            decoded->Release();
          }
        }
      } catch (const MekRIXNoMoreMemoryError&) {
      }
    }
    RecordProperty(ofFace ? "faces read" : "edges read", read);
    EXPECT_LT(read, static_cast<int>(damaged.size())) << "damage is found in some of them";
  }
}
