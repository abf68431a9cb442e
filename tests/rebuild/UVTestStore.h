#pragma once

// A store that plays the UV result store's part for the tests: it makes the body's working data as the builder's
// pre-processing does (faces with their orientations, boxes, loops and edge uses; edges with their vertices,
// orientations and limits), then writes the mesher's edges and faces into them.

#include <map>
#include <memory>
#include <vector>

#include "tessellation/cache/MekRIXUVCommonSettings.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tessellation/store/MekTessStore.h"

class MekBody;

struct UVStoreTarget {
  // The iso layout stores the points and the iso lines alone.
  enum Layout { kMesh, kDisplay, kIso };
  Layout layout = kMesh;
  int format = 0;
  bool combined = true;
};

class UVTestStore : public MekTessStore {
 public:
  UVTestStore(MekBody& body, std::vector<UVStoreTarget> targets);
  ~UVTestStore() override;

  MekRIXUVWTData& GetData(int target) { return *_Data[static_cast<std::size_t>(target)]; }
  const MekRIXUVCommonSettings& GetSettings() const { return _Settings; }
  // The first failure of a face store in each target, S_OK when none failed.
  MekStatus GetStoreStatus(int target) const { return _Statuses[static_cast<std::size_t>(target)]; }
  // The mesher's triangles of each face, as it gave them, degenerate ones left out.
  const std::vector<std::array<int, 3>>& GetMesherTriangles(const MekFace* face) const { return _Triangles.at(face); }
  // The volume that the mesher's triangles enclose, each turned out of the material by the face's flag.
  double GetDirectVolume() const { return _DirectVolume; }

  using MekTessStore::StoreEdge;
  using MekTessStore::StoreFace;
  void StoreEdge(MekEdge* edge, bool isInput, MekTessEdgeIter* iterator) override;
  void StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int stripCount, MekTessStripeIter* strips, int fanCount, MekTessFanIter* fans, int polygonCount,
                 MekTessPolyIter* polygons, int triangleCount, MekTessTrianIter* triangles) override;
  // With iso lines too: the mesh as above, then the iso lines of every target but the display layout.
  void StoreFace(MekGeometry* geometry, const MekTessFaceFlags& flags, int pointCount, MekTessPointIter* points,
                 int stripCount, MekTessStripeIter* strips, int fanCount, MekTessFanIter* fans, int polygonCount,
                 MekTessPolyIter* polygons, int triangleCount, MekTessTrianIter* triangles, int isoCount,
                 MekTessIsoIter* isoLines) override;
  // The mesher's iso lines of each face, as point numbers.
  const std::vector<std::vector<int>>& GetMesherIsoLines(const MekFace* face) const { return _IsoLines.at(face); }

  // Makes the working data of one body, as the builder's pre-processing does.
  static void PrepareWorkingData(MekBody& body, MekRIXUVWTData& data);

 private:
  std::vector<UVStoreTarget> _Targets;
  std::vector<std::unique_ptr<MekRIXUVWTData>> _Data;
  std::vector<MekStatus> _Statuses;
  MekRIXUVCommonSettings _Settings;
  std::map<const MekFace*, std::vector<std::array<int, 3>>> _Triangles;
  double _DirectVolume = 0;
  std::map<const MekFace*, std::vector<std::vector<int>>> _IsoLines;
};
