// How the contours of a finished face read as sequences of points. A strip and a fan are each a whole group, a polygon
// and a triangle are one contour, and an iso line is a run of pairs of one-bar contours.

#include "tessellation/results/PointSequences.h"

#include <algorithm>

#include "platform/system/MekReports.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

// Null, after a report, when the contour has no such bar.
const MekTessBarre* NthBar(const MekTessContour& contour, int rank) {
  // Ranks count from one, so rank 3 follows two links.
  const MekTessBarre* bar = contour.GetBarre();
  while (bar && --rank > 0) bar = bar->GetBarreSuiv();
  if (!bar) MekRIXnull();
  return bar;
}

const MekTessPoint* StartOf(const MekTessBarre* bar) { return bar ? bar->GetPoint1() : nullptr; }
const MekTessPoint* EndOf(const MekTessBarre* bar) { return bar ? bar->GetPoint2() : nullptr; }

void WriteEntryBar(const MekTessContour& contour, PointNumberWriter& writer) {
  writer.Add(StartOf(contour.GetBarre()));
  writer.Add(EndOf(contour.GetBarre()));
}

// The bar through which the strip leaves a piece that adds two points to it.
const MekTessBarre* ExitOf(const MekTessContour& piece) {
  // A quadrangle is left through the bar opposite its entry. Another piece is left through its
  // second bar if the next piece lies across it or nothing follows, and otherwise through its
  // third.
  if (IsQuad(piece.GetType())) return NthBar(piece, 3);
  const MekTessBarre* second = NthBar(piece, 2);
  const MekTessContour* next = piece.GetContourSuiv();
  return !second || !next || second->TwinContour() == next ? second : NthBar(piece, 3);
}

//    0---2---4      Each piece is entered through its first bar, here 0 to 1 and 2 to 3.
//    | / | /        A quadrangle adds the two ends of the bar opposite, and the closing
//    1---3          triangle its third corner.
const MekTessContour* WriteStrip(const MekTessContour& first, PointNumberWriter& writer) {
  // In the drawing, the first quadrangle has bars 0-1, 1-3, 3-2 and 2-0. Its entry writes 0 and 1;
  // its exit 3-2 gives the end 2, then the start 3. A closing triangle 2-3-4 adds 4, the end of
  // its second bar.
  WriteEntryBar(first, writer);
  for (const MekTessContour* piece = &first; piece; piece = piece->GetContourSuiv()) {
    if (piece->GetType() == ContourStripTriangle) {
      writer.Add(EndOf(NthBar(*piece, 2)));
    } else if (IsStripPiece(piece->GetType()) && writer.OnlyCounts()) {
      writer.Skip(2);
    } else if (IsStripPiece(piece->GetType())) {
      const MekTessBarre* exit = ExitOf(*piece);
      writer.Add(EndOf(exit));
      writer.Add(StartOf(exit));
    }
  }
  // The whole group is used up, and null makes WriteAndAdvance look for the next one.
  return nullptr;
}

const MekTessContour* WriteFan(const MekTessContour& first, PointNumberWriter& writer) {
  // Triangles 0-1-2 and 0-2-3 write 0, 1, 2, 3, so n triangles give n + 2 points. This needs the
  // second bar of each triangle to end at its new corner.
  WriteEntryBar(first, writer);
  for (const MekTessContour* triangle = &first; triangle; triangle = triangle->GetContourSuiv())
    writer.Add(EndOf(NthBar(*triangle, 2)));
  return nullptr;
}

const MekTessContour* WritePolygon(const MekTessContour& polygon, PointNumberWriter& writer) {
  for (const MekTessBarre* bar : BarChain(polygon.GetBarre())) writer.Add(bar->GetPoint1());
  return polygon.GetContourSuiv();
}

const MekTessContour* WriteTriangle(const MekTessContour& triangle, PointNumberWriter& writer) {
  const MekTessBarre* first = triangle.GetBarre();
  const MekTessBarre* second = first ? first->GetBarreSuiv() : nullptr;
  const MekTessBarre* third = second ? second->GetBarreSuiv() : nullptr;
  // A triangle that lacks a bar or a point adds three nulls, never just some of its corners.
  const bool isWhole = StartOf(first) && StartOf(second) && StartOf(third);
  for (const MekTessBarre* bar : {first, second, third}) writer.Add(isWhole ? StartOf(bar) : nullptr);
  return triangle.GetContourSuiv();
}

// Whether the contour and its next one hold the two directions of one segment of an iso line.
bool StartsIsoPair(const MekTessContour* contour) {
  if (!contour || !contour->GetContourSuiv()) return false;
  const MekTessBarre* out = contour->GetBarre();
  const MekTessBarre* back = contour->GetContourSuiv()->GetBarre();
  return out && back && StartOf(back) == EndOf(out) && EndOf(back) == StartOf(out);
}

// Pairs a-b and b-c followed by d-e write a, b, c and return the contour that opens d-e, where the
// next line starts. The first contour has already passed StartsIsoPair, so at least one pair is
// consumed and the walk moves on.
const MekTessContour* WriteIsoLine(const MekTessContour& first, PointNumberWriter& writer) {
  const MekTessPoint* tip = StartOf(first.GetBarre());
  writer.Add(tip);
  const MekTessContour* pair = &first;
  for (; StartsIsoPair(pair) && StartOf(pair->GetBarre()) == tip; pair = pair->GetContourSuiv()->GetContourSuiv()) {
    tip = EndOf(pair->GetBarre());
    writer.Add(tip);
  }
  return pair;
}

bool AnyContour(const MekTessContour* contour) { return contour != nullptr; }

}  // namespace

// A kind joins a test for its groups, a test for a contour that can open a sequence, and a writer
// that returns the contour to go on from. constinit makes the kinds ready before any dynamic
// initialisation runs.
constinit const PointSequences::Kind PointSequences::kStrips{IsStrip, AnyContour, WriteStrip};
constinit const PointSequences::Kind PointSequences::kFans{[](TypeAssCont type) { return type == AssContFan; },
                                                           AnyContour, WriteFan};
constinit const PointSequences::Kind PointSequences::kPolygons{
    [](TypeAssCont type) { return IsOneOf(type, AssContPolygons, AssContDomain, AssContLoose); }, AnyContour,
    WritePolygon};
constinit const PointSequences::Kind PointSequences::kTriangles{
    [](TypeAssCont type) { return type == AssContTriangles; }, AnyContour, WriteTriangle};
constinit const PointSequences::Kind PointSequences::kIsoLines{
    [](TypeAssCont type) { return IsOneOf(type, AssContIsoU, AssContIsoV); }, StartsIsoPair, WriteIsoLine};

// Mesh numbers count from one and delivered ones from zero, so 1 becomes 0, and 0 stays 0. A null
// point is reported and gives 0; a number beyond the face's count is reported but still returned,
// so a caller that indexes with it must check.
int DeliveredNumber(const MekTessPoint* point, const MekTessFace* face) {
  const int number = point ? std::max(point->GetNumero() - 1, 0) : 0;
  if (!point || (face && number >= face->GetNbxPoint())) MekRIXnull();
  return number;
}

const MekTessFace* IfMeshed(const MekTessFace* face) { return face && face->GetFaceOK() ? face : nullptr; }

void PointSequences::Bind(const MekTessFace* face) {
  _Face = IfMeshed(face);
  _Count = _TotalPoints = 0;
  // A trial walk without a buffer finds the totals, and the second Reset returns to the first
  // sequence.
  for (Reset(); _Start; ++_Count) _TotalPoints += WriteAndAdvance(nullptr);
  Reset();
}

void PointSequences::WriteAll(int* counts, int* numbers) const {
  // Walking a copy leaves the current position alone. The buffers need room for _Count counts and
  // _TotalPoints numbers, as the totals are compared only after the writing.
  PointSequences walk = *this;
  int sequences = 0, points = 0;
  for (walk.Reset(); walk._Start; ++sequences) {
    const int count = walk.WriteAndAdvance(numbers + points);
    if (counts) counts[sequences] = count;
    points += count;
  }
  if (sequences != _Count || points != _TotalPoints) MekRIXnull();
}

int PointSequences::WriteCurrent(int* numbers) const {
  PointNumberWriter writer(_Face, numbers);
  if (_Start) _Kind->write(*_Start, writer);
  return writer.Count();
}

void PointSequences::GoToNext() {
  if (_Start) WriteAndAdvance(nullptr);
}

void PointSequences::Reset() { EnterGroupFrom(_Face ? _Face->GetAssContFirst() : nullptr); }

// Needs a current sequence, since _Start is dereferenced. A contour that cannot open another
// sequence ends the group, and what follows it there is passed over.
int PointSequences::WriteAndAdvance(int* numbers) {
  PointNumberWriter writer(_Face, numbers);
  _Start = _Kind->write(*_Start, writer);
  if (!_Kind->startsAt(_Start)) EnterGroupFrom(_Group->GetAssContSuiv());
  return writer.Count();
}

// Settles on the first group of this kind whose first contour can open a sequence. If there is
// none, _Start becomes null, which ends the walks in Bind and WriteAll.
void PointSequences::EnterGroupFrom(const MekTessAssCont* group) {
  while (group && !(_Kind->isInGroup(group->GetType()) && _Kind->startsAt(group->GetContourDeb())))
    group = group->GetAssContSuiv();
  _Group = group;
  _Start = group ? group->GetContourDeb() : nullptr;
}
