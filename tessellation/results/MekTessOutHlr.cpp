// Every contour of the mesh becomes a facet, and a quadrangle of a strip two. The sides of the facets are numbered as
// they are met, a bar and its twin alike, so that a consumer can tell which two facets meet along a side.

#include "tessellation/results/MekTessOutHlr.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessObjectLinker.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/results/RecordWords.h"

using namespace MekTessTypes;
using namespace RecordWords;

namespace {

constexpr int kLargestValue = 32767;
constexpr int kFaceRecordMark = 0x2000000;
constexpr int kFacetBlockMark = 65;

using Bars = std::span<const MekTessBarre* const>;

bool HoldsFacets(TypeAssCont type) { return (type >= AssContPolygons && type <= AssContTriangles) || IsStrip(type); }

// The type of the twin decides first, since a bar along the boundary is recognised by its twin and
// not by itself.
EdgeKind KindOf(const MekTessBarre& bar) {
  if (bar.GetBarreJum() && bar.GetBarreJum()->GetType() == BarreEdge) return kOnBoundary;
  return bar.GetType() == BarreInner ? kInnerDiagonal : kOnGridLine;
}

class FacePacker {
 public:
  FacePacker(const MekTessFace& face, MekRawCollint& words)
      : _Face(face),
        _Words(words),
        _RunsBackward(face.GetSurfaceOrientation() == 1),
        _IsPlanar(MekCast<MekPlane>(face.GetSurface()) != nullptr) {}

  // Header fields for counts, offset and length start at zero and are filled once known. Live
  // points must be numbered 1 to pointCount, since ComputePointData places them by number in room
  // for exactly that many.
  bool Pack() {
    int pointCount = 0;
    for (const MekTessPoint* point : _Face.Points()) pointCount += !point->IsRemoved();
    if (pointCount > kLargestValue) return false;

    _Words = {static_cast<int>(_Face.GetTag()), 0, 0, 0, 0, 0, 0, 0, 0, kFaceRecordMark};
    AppendBox(_Words, _Face.GetInFace() ? _Face.GetInFace()->GetBoundingBox() : MekMathBox());
    ComputePointData(pointCount);
    if (!ComputeSVLData() || EdgeCount() == 0) return false;

    _Words[kPointCount] = Halves(pointCount, _BlockCount);
    _Words[kEdgeCount] = Halves(EdgeCount(), 0);
    // Taken before the triples are appended, so it marks where they begin. The length comes last
    // because it is worked out from the finished list.
    _Words[kEdgeOffset] = EdgeOffset(_Words.Size() - kHeaderSize);
    AppendHalves(_Words, _EdgeTriples, 2);
    _Words[kLength] = StatedLength(_Words);
    return true;
  }

  // Must follow Pack, which fills _EdgeNumbers. Entry 1 counts the uses and grows with each; edges
  // without a numbered bar are left out. A single edge E made of record edges 4 and 5 gives 1, E,
  // 2, 4, 5.
  void ComputeEdgeData(MekRawCollPV& uses) const {
    uses = {AsEntry(0)};
    for (const MekTessDomain& loop : _Face.EdgeDomains()) {
      for (int rank = 0; loop._Kind == MekTessDomain::kLoop && rank < loop._NbEdges; ++rank) {
        const std::vector<int> numbers = NumbersAlong(loop._EdgeContours[rank]);
        if (numbers.empty()) continue;
        uses[1] = AsEntry(AsInteger(uses[1]) + 1);
        uses.Append(loop._Edges[rank]->GetEdge());
        uses.Append(AsEntry(static_cast<int>(numbers.size())));
        for (const int number : numbers) uses.Append(AsEntry(number));
      }
    }
  }

 private:
  int EdgeCount() const { return static_cast<int>(_EdgeTriples.size() / 3); }

  void ComputePointData(int pointCount) {
    _Words.Resize(kHeaderSize + kWordsPerPoint * pointCount);
    for (const MekTessPoint* point : _Face.Points()) {
      if (point->IsRemoved()) continue;
      int place = kHeaderSize + kWordsPerPoint * (point->GetNumero() - 1);
      for (const int word : WordsOf(point->GetXyz())) _Words[++place] = word;
    }
  }

  bool ComputeSVLData() {
    MekRawCollint facets;
    for (const MekTessAssCont* group : _Face.Groups()) {
      if (!HoldsFacets(group->GetType())) continue;
      for (const MekTessContour* contour : group->Contours()) {
        int facetCount = 0;
        facets.RemoveAll();
        if (!ComputeFacData(*contour, facets, facetCount)) return false;
        if (!AddToBlock(facets, facetCount)) return true;
      }
    }
    return true;
  }

  // False when the record has no room for another block.
  bool AddToBlock(const MekRawCollint& facets, int facetCount) {
    const int length = (facets.Size() + 1) / 2;
    // A contour and its inner contours stay in one block, so a new block opens when the length
    // would pass 32767: at 32760, a contour of 10 no longer fits. Lengths count pairs of words.
    // While there is no block, the first test keeps _BlockPlace, still 0, from being used.
    if (_BlockCount == 0 || LowHalf(_Words[_BlockPlace]) + length > kLargestValue) {
      if (_BlockCount == kLargestValue) return false;
      ++_BlockCount;
      _BlockPlace = _Words.Size() + 1;
      _Words.Append(MekRawCollint{Halves(kBlockHeaderSize / 2, 0), kFacetBlockMark, Halves(1, 1), 0});
    }
    // One addition updates both halves: the low one is the block's length, its header included,
    // and the high one its facet count.
    _Words[_BlockPlace] += Halves(length, facetCount);
    _Words.Append(facets);
    return true;
  }

  bool ComputeFacData(const MekTessContour& outer, MekRawCollint& facets, int& facetCount) {
    for (const MekTessContour* contour = &outer; contour; contour = contour->GetContourIntSuiv()) {
      if (!CollectBars(*contour)) return false;
      const Bars bars = _Bars;
      // Bars AB, BC, CD, DA split along AC into ABC and CDA. If these are the first sides met, AB
      // and BC get 1 and 2, the diagonal 3, CD and DA 4 and 5, so the facets list 1, 2, 3 and 4,
      // 5, 3.
      if (contour->GetType() == ContourQuad) {
        std::vector<int> firstSides = NumberSides(bars.first(bars.size() / 2));
        const int diagonal = NumberDiagonal(*bars[0], *bars[1]);
        std::vector<int> secondSides = NumberSides(bars.subspan(bars.size() / 2));
        firstSides.push_back(diagonal);
        secondSides.push_back(diagonal);
        AppendFacet(facets, bars.first(bars.size() / 2), firstSides);
        AppendFacet(facets, bars.subspan(bars.size() / 2), secondSides);
        facetCount += 2;
      } else {
        AppendFacet(facets, bars, NumberSides(bars));
        ++facetCount;
      }
    }
    return EdgeCount() <= kLargestValue;
  }

  // Facets run clockwise seen from outside the material.
  bool CollectBars(const MekTessContour& contour) {
    // Fails on a chain that ends instead of closing. Running backward, bars 1, 2, 3 are gathered
    // as 1, 3, 2, and Tail and Head swap ends to match.
    _Bars.clear();
    const MekTessBarre* bar = contour.GetBarre();
    do {
      if (!bar) return false;
      _Bars.push_back(bar);
      bar = _RunsBackward ? bar->GetBarrePrec() : bar->GetBarreSuiv();
    } while (bar != contour.GetBarre());
    return true;
  }

  const MekTessPoint* Tail(const MekTessBarre& bar) const { return _RunsBackward ? bar.GetPoint2() : bar.GetPoint1(); }
  const MekTessPoint* Head(const MekTessBarre& bar) const { return _RunsBackward ? bar.GetPoint1() : bar.GetPoint2(); }

  // Returns the count after insertion, so edge numbers start at 1.
  int AddEdge(const MekTessPoint* start, const MekTessPoint* end, EdgeKind kind) {
    _EdgeTriples.insert(_EdgeTriples.end(), {start->GetNumero(), end->GetNumero(), kind});
    return EdgeCount();
  }

  // No bar lies on the diagonal, so _EdgeNumbers has no entry for it; ComputeFacData hands the
  // number to both halves.
  int NumberDiagonal(const MekTessBarre& first, const MekTessBarre& second) {
    return AddEdge(Tail(first), Head(second), kInnerDiagonal);
  }

  // The first bar met along a side fixes the edge's start and end. Its twin is given the same
  // number, so the facet across the side finds this edge instead of adding another.
  std::vector<int> NumberSides(Bars bars) {
    std::vector<int> numbers;
    for (const MekTessBarre* bar : bars) {
      std::int64_t number = _EdgeNumbers.RetrieveNumber(bar);
      if (number < 0) {
        number = AddEdge(bar->GetPoint1(), bar->GetPoint2(), KindOf(*bar));
        _EdgeNumbers.Associate(bar, number);
        if (bar->GetBarreJum()) _EdgeNumbers.Associate(bar->GetBarreJum(), number);
      }
      numbers.push_back(static_cast<int>(number));
    }
    return numbers;
  }

  // Takes `sides` by value because it puts their count in front: 1, 2, 3 is written as 3, 1, 2, 3.
  // The first word is a placeholder until the facet's length in pairs of words is known; 10 words
  // give 5.
  void AppendFacet(MekRawCollint& facets, Bars bars, std::vector<int> sides) const {
    const int place = facets.Size() + 1;
    facets.Append(MekRawCollint{0, 1});
    AppendDoubles(facets, ComputeContourNormal(bars).data());
    sides.insert(sides.begin(), static_cast<int>(sides.size()));
    AppendHalves(facets, sides, 2);
    facets[place] = Halves((facets.Size() + 1 - place) / 2, 1);
  }

  // Of unit length, pointing into the material.
  MekMathVector ComputeContourNormal(Bars bars) const {
    MekMathVector normal;
    // On a plane, or for a single bar, which gives no corners to cross, the normal of a mesh point
    // serves. Otherwise the cross products of a fan around the first corner are summed: five bars
    // give three triangles. Half a quadrangle brings two bars but three corners, hence the minimum
    // of 3.
    if (_IsPlanar || bars.size() == 1) {
      normal = bars[0]->GetPoint1()->GetNor() * (_RunsBackward ? -1 : 1);
    } else {
      const MekMathPoint origin(Tail(*bars[0])->GetXyz());
      const auto toHead = [&](std::size_t rank) { return MekMathPoint(Head(*bars[rank])->GetXyz()) - origin; };
      const std::size_t corners = std::max<std::size_t>(bars.size(), 3);
      for (std::size_t rank = 0; rank + 2 < corners; ++rank) normal += Cross(toHead(rank), toHead(rank + 1));
    }
    // Corners that enclose no area sum to zero, which has no direction to normalise, so MekMathI
    // is returned.
    return normal.SquareNorm() == 0 ? MekMathI : normal.Normalized();
  }

  // Bars that no facet used have no number and are skipped. The reversal keeps the list in the
  // direction in which CollectBars walks.
  std::vector<int> NumbersAlong(const MekTessContour* edgeContour) const {
    std::vector<int> numbers;
    if (!edgeContour) return numbers;
    for (const MekTessBarre* bar : edgeContour->Bars())
      if (const std::int64_t number = _EdgeNumbers.RetrieveNumber(bar); number > 0)
        numbers.push_back(static_cast<int>(number));
    if (_RunsBackward) std::ranges::reverse(numbers);
    return numbers;
  }

  const MekTessFace& _Face;
  MekRawCollint& _Words;
  const bool _RunsBackward;
  const bool _IsPlanar;

  MekTessObjectLinker _EdgeNumbers;
  std::vector<int> _EdgeTriples;  // Start point, end point and kind of each edge.
  std::vector<const MekTessBarre*> _Bars;
  int _BlockCount = 0;
  int _BlockPlace = 0;
};

}  // namespace

// Packs into a local list that is moved in at the end, so a failed Pack leaves the record empty. A
// null face is reported; one without a mesh is not.
void MekTessOutHlr::Initialize(MekTessFace* face, bool withEdgeUses) {
  _Words.RemoveAll();
  _EdgeUses.RemoveAll();
  if (!face) return MekRIXnull();
  if (!face->GetFaceOK()) return;

  MekRawCollint words;
  FacePacker packer(*face, words);
  if (!packer.Pack()) return;
  if (withEdgeUses) packer.ComputeEdgeData(_EdgeUses);
  _Words = std::move(words);
}

void MekTessOutHlr::GetData(MekRawCollint& words, MekRawCollPV& edgeUses) const {
  words.Append(_Words);
  edgeUses.Append(_EdgeUses);
}

void MekTessOutHlr::GetNbData(int& words, int& edgeWords, int& edgeUseEntries) const {
  words = _Words.Size();
  edgeWords = edgeUseEntries = 0;
  // Entry 1 is the number of uses, so the walk starts at 2. A use with 3 numbers adds 3 + 13 + 24
  // = 40 edge words and 22 use entries, and the next use begins 5 places on.
  for (int place = 2; place < _EdgeUses.Size();) {
    const int count = AsInteger(_EdgeUses[place + 1]);
    edgeWords += (count + 1) * 3 / 4 + 13 + 8 * count;
    edgeUseEntries += 6 * count + 4;
    place += 2 + count;
  }
}
