// The faces are delivered twice: once to size the streams, and once to be packed. Each face record says which of its
// edges lie on edges of the body; those are collected by edge, a side for each face, and written after the faces.

#include "tessellation/frontend/MekTessNuxPOL.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/frontend/MekCellTessellator.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/results/MekTessOutHlr.h"
#include "tessellation/results/RecordWords.h"

using namespace RecordWords;

namespace {

// Lengths in the records count pairs of words.
constexpr int kSegmentLength = 5;
// Counts are packed two to a word, so each has 16 bits.
constexpr std::size_t kLargestHalf = 0xFFFF;

// That of an edge record's one block, with its header.
constexpr std::size_t BlockLength(std::size_t segments) { return kSegmentLength * segments + kBlockHeaderSize / 2; }

}  // namespace

// Reads the edges of the body out of a face's record, and marks them there.
class MekTessNuxPOL::FaceRecord {
 public:
  // Walks the facet blocks once to learn which facet each edge belongs to. Edges are numbered from
  // 1, so the table has one entry more than there are edges.
  explicit FaceRecord(MekRawCollint& words) : _Words(words), _FacetOfEdge(LowHalf(words[kEdgeCount]) + 1) {
    // The first block starts where one more point would lie.
    int place = PlaceOfPoint(LowHalf(words[kPointCount]) + 1);
    for (int block = 1; block <= HighHalf(words[kPointCount]); ++block) {
      const int facetCount = HighHalf(words[place]);
      place += kBlockHeaderSize;
      for (int position = 1; position <= facetCount; ++position) {
        const int sides = place + kFacetHeaderSize;
        // The first half is the number of sides, and the edge numbers follow it. An edge named by
        // several facets keeps the last one.
        for (int side = 1; side <= HalfAt(words, sides, 0); ++side)
          _FacetOfEdge.at(HalfAt(words, sides, side)) = {block, position};
        place += 2 * LowHalf(words[place]);
      }
    }
    // The edges follow the last facet block, so the walk ends at their start.
    _EdgeBlock = place;
  }

  // Renumbers the points in the order in which they first appear along the edge. Segments 7-9 and
  // 9-4 become 1-2 and 2-3, with the positions of 7, 9 and 4. A closed edge comes back to number 1
  // without a second copy of the point.
  void TakeEdges(std::span<const int> numbers, Occurrence& occurrence) {
    MekMapOfIntToInt numbersAlongEdge;
    const auto alongEdge = [&](int point) {
      if (numbersAlongEdge.Insert(point, numbersAlongEdge.Size() + 1)) occurrence.points.push_back(PositionOf(point));
      return *numbersAlongEdge.Locate(point);
    };
    for (const int number : numbers) {
      // Each edge has three halves: start, end and kind. Those of edge 3 are at 6, 7 and 8.
      const int triple = 3 * (number - 1);
      const int start = alongEdge(HalfAt(_Words, _EdgeBlock, triple));
      const int end = alongEdge(HalfAt(_Words, _EdgeBlock, triple + 1));
      occurrence.segments.push_back({start, end, HalfAt(_Words, _EdgeBlock, triple + 2), _FacetOfEdge.at(number)});
      // Comes after the segment is stored, which keeps the kind that the face record had until
      // now.
      SetHalfAt(_Words, _EdgeBlock, triple + 2, kOnEdgeOfBody);
    }
  }

 private:
  static int PlaceOfPoint(int number) { return kHeaderSize + kWordsPerPoint * (number - 1) + 1; }

  MekMathPoint PositionOf(int number) const {
    double xyz[3];
    // The coordinates are doubles laid over integer words, so they are copied out bytewise instead
    // of being read through a cast pointer.
    std::memcpy(xyz, &_Words[PlaceOfPoint(number)], sizeof xyz);
    return MekMathPoint(xyz);
  }

  MekRawCollint& _Words;
  std::vector<FacetPlace> _FacetOfEdge;
  int _EdgeBlock;
};

MekTessNuxPOL::MekTessNuxPOL(MekBody* body, MekTessSettings& settings, bool withEdges)
    : _Body(body), _Settings(settings) {
  settings.SetTypeSortie(kOutputHiddenLine);
  settings.SetParamHlr(withEdges ? 0 : 1);
}

// Builds on the first call only. A run that failed is not repeated; it gives a size of 1, for the
// header alone.
void MekTessNuxPOL::GetNbData(int& size) {
  if (!_IsComputed) Build();
  _IsComputed = true;
  size = NeededSize();
}

void MekTessNuxPOL::Build() {
  MekTessellate mesher(_Body, _Settings);
  const MekTessDiagnostic diagnostic = mesher.Run(*this);
  // A run that had nothing to do goes on as well, because the body may still have wires.
  if (!_Body || (diagnostic != MekTessDiagnosticDone && diagnostic != MekTessDiagnosticNothingDone)) return;

  if (diagnostic == MekTessDiagnosticDone) {
    _IsCounting = true;
    mesher.GetFaces(*this);
    _FaceStream.Reserve(_CountedFaceWords);
    _IsCounting = false;
    mesher.GetFaces(*this);
  }
  // Has to follow the packing pass, which collects the edges.
  BuildEdgeData();
  BuildWireData();
}

void MekTessNuxPOL::StoreFace(MekGeometry* face, MekTessOutHlr* record) {
  if (!face || !record) return MekRIXnull();
  int faceWords = 0, edgeWords = 0, edgeUseEntries = 0;
  record->GetNbData(faceWords, edgeWords, edgeUseEntries);
  if (_IsCounting) {
    _CountedFaceWords += faceWords;
    _CountedEdgeWords += edgeWords;
  } else if (faceWords > 0 && _FaceNumbers.Insert(face, _FaceNumbers.Size() + 1)) {
    // The number is the face's rank in the stream, from 1. A face without words gets none, and one
    // that is delivered again is not packed twice.
    PackFace(*face, *record);
  }
}

void MekTessNuxPOL::PackFace(MekGeometry& face, const MekTessOutHlr& record) {
  MekRawCollint words;
  MekRawCollPV uses;
  record.GetData(words, uses);
  FaceRecord reader(words);
  // Each use is an edge, a count and that many edge numbers of the face record: edge, 2, 5, 6
  // stands for two segments.
  for (int place = 2; place < uses.Size();) {
    const auto* edge = static_cast<const MekEdge*>(uses[place++]);
    std::vector<int> numbers(AsInteger(uses[place++]));
    for (int& number : numbers) number = AsInteger(uses[place++]);

    // The second face runs along the edge the other way.
    const bool isFirst = _Edges.Insert(edge, {});
    if (!isFirst) std::ranges::reverse(numbers);
    Occurrence& occurrence = isFirst ? _Edges.Locate(edge)->first : _Edges.Locate(edge)->second;
    // StoreFace has just inserted this face, so the size of the map is its number.
    occurrence = {face.GetPersistentTag(), _FaceNumbers.Size(), {}, {}};
    reader.TakeEdges(numbers, occurrence);
  }
  // Only now, because TakeEdges has changed the kinds in these words.
  _FaceStream.Append(words);
}

void MekTessNuxPOL::BuildEdgeData() {
  _EdgeStream.Reserve(_CountedEdgeWords);
  for (const auto& [edge, sides] : _Edges) {
    MekMathBox box = edge->GetBoundingBox();
    // The box of the edge is widened so that it holds the points of the polyline too.
    for (const MekMathPoint& point : sides.first.points) box.AddInside(point);
    AppendEdgeRecord(*edge, box, sides);
  }
}

// The edges of wires get no points from the face meshes, so each wire is tessellated by itself.
void MekTessNuxPOL::BuildWireData() {
  for (const MekDomain* wire : _Body->GetWires()) {
    MekCellTessellator tessellator(_Settings.GetSag1D(), MekPIBY4);
    for (const MekOrientedCell& use : wire->GetCells()) tessellator.AddEdge(MekCast<MekEdge>(use._Cell));
    tessellator.Run();

    for (const MekOrientedCell& use : wire->GetCells()) {
      MekEdge* edge = MekCast<MekEdge>(use._Cell);
      int count = 0;
      double* xyz = nullptr;
      tessellator.GetEdge(edge, count, &xyz);
      EdgeSides sides;
      for (int point = 0; point < count; ++point) sides.first.points.emplace_back(xyz + 3 * point);
      // Four points give the segments 1-2, 2-3 and 3-4. The second side stays empty, so the record
      // refers to no facet there.
      for (int start = 1; start < count; ++start) sides.first.segments.push_back({start, start + 1, kOnBoundary, {}});
      if (count > 0) AppendEdgeRecord(*edge, edge->GetBoundingBox(), sides);
    }
  }
}

// An edge whose counts do not fit their 16 bits is left out.
void MekTessNuxPOL::AppendEdgeRecord(const MekEdge& edge, const MekMathBox& box, const EdgeSides& sides) {
  const auto& [first, second] = sides;
  // Checked before the casts and the packing. At 5 pairs of words each, no more than 13,107
  // segments can fit, far fewer than the points allow.
  if (first.points.size() > kLargestHalf || BlockLength(first.segments.size()) > kLargestHalf) return;
  const int points = static_cast<int>(first.points.size());
  const int segments = static_cast<int>(first.segments.size());
  const int blockLength = static_cast<int>(BlockLength(segments));

  MekRawCollint record{edge.GetPersistentTag(), 0, 0, 0, first.faceTag, second.faceTag, 0, 0, 0, 0};
  record[kPointCount] = Halves(points, 1);
  record[kEdgeCount] = Halves(segments, 0);
  // The edges come after the points and the block. The block's length is in pairs, hence the
  // factor 2.
  record[kEdgeOffset] = EdgeOffset(kWordsPerPoint * points + 2 * blockLength);
  AppendBox(record, box);
  for (const MekMathPoint& point : first.points) AppendDoubles(record, point.data());

  record.Append(MekRawCollint{Halves(blockLength, segments), 0, 0, 0});
  // Segments are paired by rank, which works only if both faces cut the edge into equally many.
  // With 3 against 4, the second side's face number and facets are left blank.
  const bool sidesMatch = second.segments.size() == first.segments.size();
  std::vector<int> triples;
  for (int rank = 0; rank < segments; ++rank) {
    const Segment& segment = first.segments[rank];
    const FacetPlace across = sidesMatch ? second.segments[rank].facet : FacetPlace();
    // These ten words are the 5 pairs that kSegmentLength states, so the two must change together.
    record.Append(MekRawCollint{Halves(kSegmentLength, 1), 0, first.faceNumber, sidesMatch ? second.faceNumber : 0,
                                segment.facet.block, across.block, segment.facet.position, across.position,
                                Halves(1, rank + 1), 0});
    triples.insert(triples.end(), {segment.start, segment.end, segment.kind});
  }
  AppendHalves(record, triples, 2);

  // Set last, because it depends on the finished record.
  record[kLength] = StatedLength(record);
  _EdgeStream.Append(record);
  ++_EdgeRecordCount;
}

// Counted in doubles, two words to each. A stream takes one for its header and is rounded up: 11
// words need 1 + 6 = 7. The header of the faces is there even without faces, but an empty edge
// stream takes no room.
int MekTessNuxPOL::NeededSize() const {
  return (_FaceStream.Size() + 3) / 2 + (_EdgeStream.IsEmpty() ? 0 : (_EdgeStream.Size() + 3) / 2);
}

// Returns 1 and writes nothing if the buffer is too small, otherwise 0.
int MekTessNuxPOL::GetData(int size, double* data) const {
  if (size < NeededSize()) return 1;
  const auto writeBlock = [](double* block, std::array<int, 2> header, const MekRawCollint& stream) {
    std::memcpy(block, header.data(), sizeof header);
    if (!stream.IsEmpty()) std::memcpy(block + 1, stream.data(), stream.Size() * sizeof(int));
  };
  // An index from 0, while the header states the place from 1, so that 0 can mean no edges. After
  // 11 face words the index is 7 and the header says 8.
  const int edgeBlock = (_FaceStream.Size() + 1) / 2 + 1;
  writeBlock(data, {_FaceNumbers.Size(), _EdgeStream.IsEmpty() ? 0 : edgeBlock + 1}, _FaceStream);
  if (!_EdgeStream.IsEmpty()) writeBlock(data + edgeBlock, {_EdgeRecordCount, 0}, _EdgeStream);
  return 0;
}
