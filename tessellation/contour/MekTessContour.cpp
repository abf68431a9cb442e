// A contour as an object: what can be read off its chain of bars without changing it.

#include "tessellation/contour/MekTessContour.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/math/MekMathBox2D.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekReports.h"
#include "tessellation/contour/MekTessContourChangeObserver.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessSwitches.h"
#include "tessellation/face/MekTessFace.h"

using namespace MekTessTypes;

namespace {

// The bar has another piece of the face across it.
bool FacesAPiece(const MekTessBarre* bar) { return bar->GetBarreJum() && !IsEdgeOrSegment(bar->TwinContourType()); }

void FindDegenerateStripBoundary(const MekTessContour& piece, MekTessBarre*& first, MekTessBarre*& last,
                                 bool skipEdgeBars) {
  first = piece.GetBarre();
  // Without skipEdgeBars this chain is empty and the entry bar stays first. Otherwise the first
  // bar with a piece across it is taken, or the entry bar if there is none.
  for (MekTessBarre* bar : BarChain(skipEdgeBars ? first : nullptr)) {
    if (!FacesAPiece(bar)) continue;
    first = bar;
    break;
  }
  last = first->GetBarreSuiv();
  const MekTessContour* const next = piece.GetContourSuiv();
  for (MekTessBarre* bar : BarChain(first)) {
    // If a next contour exists, the bar must lead to it; otherwise any later bar with a piece
    // across it will do. Without a match, last stays the bar after first.
    if (bar == first || !(next ? bar->TwinContour() == next : FacesAPiece(bar))) continue;
    last = bar;
    break;
  }
}

void FindTriangleBoundary(const MekTessContour& triangle, MekTessBarre*& first, MekTessBarre*& last) {
  MekTessBarre* shared[2] = {};
  int count = 0;
  for (MekTessBarre* bar : triangle.Bars()) {
    if (!FacesAPiece(bar)) continue;
    // A third shared bar leaves no clear pair, so both results stay null as the caller set them.
    if (count == 2) return;
    shared[count++] = bar;
  }
  if (count == 0) return;

  for (MekTessBarre* bar : shared) {
    if (!bar || triangle.GetType() != ContourFanTriangle) continue;
    if (bar->TwinContour() == triangle.GetContourPrec())
      first = bar;
    else if (bar->TwinContour() == triangle.GetContourSuiv())
      last = bar;
  }
  // Fills the places that the neighbours in the chain did not settle, first before last. A
  // ContourTriangle with shared bars B1 and B2 gets first = B1 and last = B2.
  for (MekTessBarre* bar : shared)
    if (bar && bar != first && bar != last && !(first && last)) (first ? last : first) = bar;
  // At least one of the two is set here, as count is not 0. A single shared bar is paired with the
  // bar that follows it.
  if (!first) first = last->GetBarreSuiv();
  if (!last) last = first->GetBarreSuiv();
}

}  // namespace

const bool MekTessContour::_CheckData = MekTessSwitches::ReadDebugFlag("MekTessCheckData");

MekTessContour::MekTessContour(int number, TypeContour type, MekTessAssCont* group, MekTessOperator* tessOperator)
    : MekTessObject(nullptr, nullptr, tessOperator),
      _Group(group),
      _Number(number),
      _Type(type),
      _Convexity(InitialConvexity(type)) {}

// The face is reached through the group, so a contour without one throws here, while GetTag
// answers 0.
MekTessFace* MekTessContour::GetFace() const {
  if (!_Group) ThrowInternalError();
  return _Group->GetFace();
}

unsigned MekTessContour::GetTag() const { return _Group ? _Group->GetTag() : 0; }

// --- Counts and measures ---

int MekTessContour::NbBarre() const {
  int count = 0;
  for ([[maybe_unused]] const MekTessBarre* bar : Bars()) ++count;
  return count;
}

int MekTessContour::NbBarreNDeg() const {
  int count = 0;
  if (_Type != ContourEdgeSegment) {
    for (const MekTessBarre* bar : Bars()) count += !bar->IsDegenerate();
    return count;
  }
  // The count starts at this segment and takes in every second contour after it, not the earlier
  // ones. Coming back to _Entry ends the walk on a closed line.
  for (const MekTessBarre* bar = _Entry; bar;) {
    count += !bar->IsDegenerate();
    bar = bar->GetContour()->BarreSuivOnFull();
    if (bar == _Entry) break;
  }
  return count;
}

int MekTessContour::NbBarreNDegAj() const {
  int count = 0;
  for (const MekTessBarre* bar : Bars()) {
    if (!bar->GetPoint2()) return ReportNull(0);
    count += IsSharedWithOtherUse(bar->GetPoint2()->GetType());
  }
  return count;
}

// Steps over one contour, because the two sides of an inner edge alternate in the chain: in A1,
// B1, A2, B2 the predecessor of A2 is A1, and A1 has none.
MekTessBarre* MekTessContour::BarrePrecOnFull() const {
  return _Type == ContourEdgeSegment && _Previous && _Previous->_Previous ? _Previous->_Previous->_Entry : nullptr;
}

MekTessBarre* MekTessContour::BarreSuivOnFull() const {
  return _Type == ContourEdgeSegment && _Next && _Next->_Next ? _Next->_Next->_Entry : nullptr;
}

// The lengths are squared: bars of length 2 and 3 give 4 and 9. Without bars it returns 1 and
// leaves both arguments untouched.
int MekTessContour::GetBarLength(double& shortest, double& longest) const {
  if (!_Entry) return 1;
  shortest = std::numeric_limits<double>::infinity();
  longest = 0;
  for (const MekTessBarre* bar : BarChain(_Entry)) {
    const double squareLength = bar->GetPoint1()->SquareDistPtXyz(bar->GetPoint2());
    shortest = std::min(shortest, squareLength);
    longest = std::max(longest, squareLength);
  }
  return 0;
}

void MekTessContour::GetEncUv(MekMathBox2D& box) const {
  box.SetEmpty();
  // Start points suffice in a closed chain, where each bar ends at the start of the next.
  for (const MekTessBarre* bar : BarChain(_Entry)) box.AddInside(bar->GetPoint1()->PositionUv());
}

void MekTessContour::FindPropagationBoundary(MekTessBarre*& first, MekTessBarre*& last, bool skipEdgeBars) const {
  first = last = nullptr;
  if (!_Entry) return;
  if (IsQuad(_Type)) {
    // Two steps on from the entry bar lies the opposite side of a quad. If the chain ends sooner,
    // both results stay null.
    MekTessBarre* const opposite = _Entry->GetBarreSuiv() ? _Entry->GetBarreSuiv()->GetBarreSuiv() : nullptr;
    if (!opposite) return MekRIXnull();
    first = _Entry;
    last = opposite;
  } else if (_Type == ContourDegenerateStripTriangle) {
    FindDegenerateStripBoundary(*this, first, last, skipEdgeBars);
  } else if (IsOneOf(_Type, ContourTriangle, ContourFanTriangle)) {
    FindTriangleBoundary(*this, first, last);
  }
}

// --- Debugging ---

MekTessContour::ChainState MekTessContour::CheckAndTrace(const char* label) const {
  MekRIXOutput& out = MekRIXOutput::GetOut();
  out << label << " - num contour: C" << _Number << "\n";
  if (!_Entry) return kChainSound;
  int count = 0;
  for (const MekTessBarre* bar : BarChain(_Entry)) {
    ++count;
    const MekTessBarre* const next = bar->GetBarreSuiv();
    if (bar->IsRemoved()) {
      out << "PB BarUnused : barre num B" << bar->GetNumero() << "\n";
      return kRemovedBarInChain;
    }
    if (!next) {
      out << " ... Contour ouvert !!! , NbBarre = " << count << "\n";
      return kChainSound;
    }
    // A missing back link is tolerated; one that leads to a different bar is an error. An open
    // chain also counts as sound.
    if (next->GetBarrePrec() && next->GetBarrePrec() != bar) {
      out << "PB chainage : barre <> barre suiv prec - B" << bar->GetNumero() << " <> B"
          << next->GetBarrePrec()->GetNumero() << "\n";
      return kLinksDisagree;
    }
  }
  out << " ... Contour ferm\xE9 OK ! , NbBarre = " << count << "\n";
  return kChainSound;
}

// The chain moves on before the current observer is called, so an observer may unlink itself
// during its own call. It must not destroy its successor, which is already held.
void MekTessContourChangeObserver::RemovalNotification(MekTessContourChangeObserver* chain, MekTessBarre* bar) {
  if (!bar) return MekRIXnull();
  while (chain) std::exchange(chain, chain->_Next)->BarreRemoved(bar);
}
