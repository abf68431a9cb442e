#pragma once

#include <span>
#include <vector>

#include "platform/math/MekMathBox.h"
#include "platform/system/MekMap.h"
#include "tessellation/store/MekTessStore.h"

class MekBody;
class MekTessSettings;

// Tessellates a body into one array of doubles in the older polygon layout: a hidden-line record for each face, then a
// record for each edge with the facets on both its sides. docs/records.md gives the layout.
class MekTessNuxPOL final : public MekTessStore {
 public:
  // Switches the caller's settings to hidden-line output; they must last until the first GetNbData. The edges of faces
  // get records only `withEdges`, and wire edges always do.
  MekTessNuxPOL(MekBody* body, MekTessSettings& settings, bool withEdges);
  MekTessNuxPOL(const MekTessNuxPOL&) = delete;
  MekTessNuxPOL& operator=(const MekTessNuxPOL&) = delete;

  // The number of doubles that GetData writes. The first call tessellates; a run that fails leaves only a header.
  void GetNbData(int& size);
  // Answers 0, or 1 with nothing written when `size` is too small. The doubles are pairs of integers: copy them as
  // bytes.
  int GetData(int size, double* data) const;

  using MekTessStore::StoreFace;
  void StoreFace(MekGeometry* face, MekTessOutHlr* record) override;

 private:
  // A facet of a face record, counted from 1; zeros for none.
  struct FacetPlace {
    int block = 0;
    int position = 0;
  };
  // The ends are numbered along the edge, from 1.
  struct Segment {
    int start;
    int end;
    int kind;
    FacetPlace facet;
  };
  // An edge as one face has it. That of a wire has no face.
  struct Occurrence {
    int faceTag = 0;
    int faceNumber = 0;
    std::vector<MekMathPoint> points;
    std::vector<Segment> segments;
  };
  struct EdgeSides {
    Occurrence first;
    Occurrence second;
  };
  class FaceRecord;

  void Build();
  void PackFace(MekGeometry& face, const MekTessOutHlr& record);
  void BuildEdgeData();
  void BuildWireData();
  void AppendEdgeRecord(const MekEdge& edge, const MekMathBox& box, const EdgeSides& sides);
  int NeededSize() const;

  MekBody* _Body;
  MekTessSettings& _Settings;
  bool _IsComputed = false;
  bool _IsCounting = true;
  int _CountedFaceWords = 0;
  int _CountedEdgeWords = 0;

  MekMap<const MekGeometry*, int> _FaceNumbers;
  MekMap<const MekEdge*, EdgeSides> _Edges;
  MekRawCollint _FaceStream;
  MekRawCollint _EdgeStream;
  int _EdgeRecordCount = 0;
};
