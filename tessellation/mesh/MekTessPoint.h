#pragma once

#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathPoint2D.h"
#include "tessellation/mesh/MekTessTypes.h"
#include "tessellation/mesh/MeshRanges.h"

class BarsAroundPoint;
class MekSurface;
class MekTessAssCont;
class MekTessBarre;
class MekTessContour;
class MekTessFace;
class MekTessPointOnSurface;

// What MekTessPoint::Get3PointNormal finds out about a triangle. A negative measure was not computed.
struct MekTessTriangleMeasures {
  double _Centre[3] = {};
  MekMathVector _SurfaceNormal;
  MekMathVector _Normal;
  double _Angle = -3;  // between the two normals
  double _Shape = -3;  // 1 for an equilateral triangle, 0 for a flat one
  double _Area = -3;
  double _SquareHeight = -3;  // over the longest side
};

// What MekTessPoint::VerifNormTri finds out about the two triangles of a quadrangle.
struct MekTessQuadMeasures {
  double _Angle = -1;  // between the normals of the two triangles
  int _Code[2] = {};   // each a MekTessPoint::TriangleQuality
  MekTessTriangleMeasures _Triangle[2];
};

// A vertex of a face's mesh. It knows one of its bars, from which the others are found by turning round it, and the
// ring of the points that stand for the same place on other faces. Faces make points and recycle them.
class MekTessPoint {
 public:
  MekTessPoint(int number, const double xyz[3], const MekMathVector& normal);
  // Null widths are "not set".
  MekTessPoint(int number, MekTessTypes::TypePoint type, const double uv[2], bool hasW, double w, const double xyz[3],
               const MekMathVector& normal, const double widthUv[2]);
  MekTessPoint(int number, const MekTessPointOnSurface& sample, bool hasW, double w, MekTessTypes::TypePoint type);

  // --- Geometry ---

  MekMathPoint Position() const { return MekMathPoint(_Xyz); }
  const double* GetXyz() const { return _Xyz; }
  void GetXyz(double xyz[3]) const {
    for (int axis = 0; axis < 3; ++axis) xyz[axis] = _Xyz[axis];
  }
  void SetXyz(const double xyz[3]) {
    for (int axis = 0; axis < 3; ++axis) _Xyz[axis] = xyz[axis];
  }
  // Moves a point of an edge together with its ring; other points, and faces without edge contours, stay as they are.
  void ModXyz(const double xyz[3]);

  MekMathPoint2D PositionUv() const { return MekMathPoint2D(_Uv); }
  const double* GetUv() const { return _Uv; }
  void GetUv(double uv[2]) const {
    uv[0] = _Uv[0];
    uv[1] = _Uv[1];
  }
  // Also drops the cached angles of the point's bars.
  void SetUv(const double uv[2]);

  // W is the parameter on the edge's curve; the quality flag tells whether the point has one.
  double GetW() const { return _W; }
  void SetW(double w) {
    _W = w;
    _Quality = 1;
  }
  void SetNoW() {
    _W = 0;
    _Quality = 0;
  }
  bool GetlWOk() const { return _Quality != 0; }
  int GetQualPt() const { return _Quality; }
  void SetQualPt(int quality) { _Quality = static_cast<unsigned char>(quality); }

  const MekMathVector& GetNor() const { return _Normal; }
  void SetNor(const MekMathVector& normal) { _Normal = normal; }

  // How far in u and in v a bar may reach from here without breaking the sag.
  static constexpr double kWidthNotSet = -1;
  const double* GetWidthUv() const { return _WidthUv; }
  void SetWidthUv(const double width[2]) {
    _WidthUv[0] = width[0];
    _WidthUv[1] = width[1];
  }

  // --- Identity ---

  int GetNumero() const { return _Number; }
  void SetNuPoint(int number) { _Number = number; }

  MekTessTypes::TypePoint GetType() const { return _Type; }
  MekTessTypes::TypePoint GetBaseType() const { return MekTessTypes::BaseType(_Type); }
  void SetType(MekTessTypes::TypePoint type) { _Type = type; }
  bool IsRemoved() const { return _Type == MekTessTypes::PointRemoved; }
  // False for the points that the vertices and edges of the model impose.
  bool IsDeletable() const;
  // Of two points at one place, marks the one whose (u, v) evaluates farther from it as off the surface.
  void ModType(MekTessPoint* other, const MekSurface& surface, double squareTolerance);

  // Throws for a point without a bar.
  MekTessFace* GetFace() const;
  MekTessPoint* GetPointPrec() const { return _Previous; }
  void SetPointPrec(MekTessPoint* point) { _Previous = point; }
  MekTessPoint* GetPointSuiv() const { return _Next; }
  void SetPointSuiv(MekTessPoint* point) { _Next = point; }

  // Hands the point back to its face. It stays readable, with type PointRemoved.
  void Suppression();

  // --- The bars round the point ---

  MekTessBarre* GetBarre() const { return _Bar; }
  void SetBarre(MekTessBarre* bar) { _Bar = bar; }

  // for (auto [bar, end] : point->BarsAround()), from the first bar on; defined in MekTessBarre.h. Empty when the point
  // has no first bar or is not on it.
  inline BarsAroundPoint BarsAround() const;
  // Replaces the list's content by the bars in turning order, from `start` or else from the first bar.
  void GetListeBarre(std::vector<MekTessBarre*>& bars, MekTessBarre* start = nullptr,
                     MekTessTypes::BarEnd end = MekTessTypes::AtStart) const;
  // Appends the far end of each bar that is not a sliver's, that of the first bar last.
  void GetListePoint(std::vector<MekTessPoint*>& points) const;

  // Before the given bars are deleted: moves the first bar off them, or deletes the point when it has no other bar.
  // False when the point was deleted or the chain is inconsistent.
  bool FindBarreVal(MekTessBarre* reference, MekTessBarre* bar1 = nullptr, MekTessBarre* bar2 = nullptr,
                    MekTessBarre* bar3 = nullptr, MekTessBarre* bar4 = nullptr, MekTessBarre* bar5 = nullptr);
  // The same by a search of the face's contours, except the two given, for a bar other than the two given.
  bool FindBarreValCountour(const MekTessContour* contour1, const MekTessContour* contour2, const MekTessBarre* bar1,
                            const MekTessBarre* bar2);

  // --- The ring of points that stand for the same place ---

  MekTessPoint* GetPtsFaceNext() const { return _RingNext; }
  void SetPtsFaceNextNull() { _RingNext = nullptr; }

  // This point, then those that its link leads to, each once: the links may end, or loop without coming back here.
  using RingRange = CountedRange<MekTessPoint, &MekTessPoint::GetPtsFaceNext>;
  RingRange Ring() const { return {const_cast<MekTessPoint*>(this), RingSize()}; }
  int RingSize() const;

  void AddPtsFaceNext(MekTessPoint* other);
  // Leaves the ring; `heir` takes this point's place in it, and at the vertex that it stood for.
  void RemovePtsFaceNext(MekTessPoint* heir);
  enum RingState { kRingSound = 0, kRingPointAstray = 1, kNotOnOwnRing = 2 };
  RingState VerifPtsFaceNext() const;

  // --- Merging ---

  enum Survivor { kNoDecision = -1, kBothStay = 0, kThisSurvives = 1, kOtherSurvives = 2 };
  Survivor ChoixPoint(const MekTessPoint* other) const;
  // The choice by type alone. Both outputs are null when `other` is this point.
  void ChoixPointDeprecated(MekTessPoint* other, MekTessPoint*& kept, MekTessPoint*& removed);

  // Make one point of the two and delete the other: the one that ChoixPointDeprecated gives up, or always `other`.
  // Unless `leaveEdges` is set, a real point that replaces a fictitious one on an edge is copied to the faces beyond.
  void MergePoint(MekTessPoint* other, bool leaveEdges);
  void ForceMergePoint(MekTessPoint* other, bool leaveEdges);
  // Puts `replacement` in this point's place in all its bars and in its ring.
  void RempPoint(MekTessPoint* replacement, bool leaveEdges);

  // Merges the contours round the point into one polygon of `group`, and makes the first bar one that can be collapsed
  // to take the point out. `fictitious` receives a fictitious neighbour, if there is one.
  void SuppContour(MekTessAssCont* group, MekTessContour*& merged, MekTessPoint*& fictitious);

  // --- Distances and triangles ---

  double SquareDistPtXyz(const MekTessPoint* other) const {
    const double dx = other->_Xyz[0] - _Xyz[0], dy = other->_Xyz[1] - _Xyz[1], dz = other->_Xyz[2] - _Xyz[2];
    return dx * dx + dy * dy + dz * dz;
  }
  double SquareDistPtUv(const MekTessPoint* other) const {
    const double du = other->_Uv[0] - _Uv[0], dv = other->_Uv[1] - _Uv[1];
    return du * du + dv * dv;
  }

  // The limits are squared; one that is not positive does not apply.
  enum LengthCheck { kLengthOk = 0, kTooLong = 1, kTooShort = 2 };
  LengthCheck VerifLong(const MekTessPoint* other, double upper, double lower, double& squareDistance) const;

  enum WidthCheck { kWithinWidths = 0, kTooFarInU = 1, kTooFarInV = 2, kThisHasNoWidth = 3, kOtherHasNoWidth = 4 };
  WidthCheck VerifWidth(const MekTessPoint* other) const;

  // The squared distance to the segment, -1 when it has no length, and whether the point lies on its left.
  void DistPtLineXyz(const MekTessPoint* start, const MekTessPoint* end, double& squareDistance, bool& onLeft) const;
  // The same for a point of the iso line through one end of the segment (`base`), on which coordinate `fixedAxis`
  // stays. On a curved surface it also counts as on the left when the iso line sets off to the left.
  void DistPtLineXyzIso(const MekTessPoint* start, const MekTessPoint* end, double& squareDistance, bool& onLeft,
                        int base, int fixedAxis, bool force) const;

  enum CornerCheck {
    kCornersOk = 0,
    kSecondOnThird = 1,
    kFirstOnThird = 2,
    kFirstOnSecond = 3,
    kFlatAtFirst = 4,
    kFlatAtSecond = 5,
    kFlatAtThird = 6,
  };
  CornerCheck Get3PointCos(const MekTessPoint* second, const MekTessPoint* third, double& cosFirst, double& cosSecond,
                           double& cosThird) const;

  enum TriangleQuality {
    kTriangleGood = 0,
    kPointsCoincide = 1,
    kQuadFolded = 2,  // VerifNormTri only: the two triangles face away from each other
    kCollapsedCorner = 4,
    kCornerRemoved = 5,
    kTriangleThin = 6,
    kTriangleFolded = 7,
    kTriangleNeedle = 8,  // thin, with a very short side
  };
  // Rates the triangle (this, second, third). The surface's normal is evaluated at its middle, or else interpolated.
  TriangleQuality Get3PointNormal(const MekTessPoint* second, const MekTessPoint* third,
                                  MekTessTriangleMeasures& measures, bool evaluate) const;
  // Rates the quadrangle (this, second, third, fourth) as cut along the diagonal from `second` to `fourth`.
  TriangleQuality VerifNormTri(const MekTessPoint* second, const MekTessPoint* third, const MekTessPoint* fourth,
                               bool strict, MekTessQuadMeasures& measures) const;

  // True when the point would stay strictly on its side of every line through two consecutive neighbours.
  bool IsOkToModifyXYZ(const double xyz[3]) const;

 private:
  MekTessPoint* RingPredecessor(const MekTessPoint* from) const;
  void HandOverVertices(MekTessPoint* heir) const;
  void MarkAsMergedOnEdge(bool keepW);

  double _Uv[2] = {};
  MekTessBarre* _Bar = nullptr;
  MekTessTypes::TypePoint _Type = MekTessTypes::PointInner;
  int _Number;
  double _Xyz[3];
  MekMathVector _Normal;
  double _WidthUv[2] = {kWidthNotSet, kWidthNotSet};
  double _W = 0;
  MekTessPoint* _Previous = nullptr;
  MekTessPoint* _Next = nullptr;
  MekTessPoint* _RingNext = nullptr;
  unsigned char _Quality = 0;
};

// Three-way comparisons for sorting: by address, by u and by v.
int SortMekTessPoint(const MekTessPoint* first, const MekTessPoint* second);
int SortMekTessPointSelonU(const MekTessPoint* first, const MekTessPoint* second);
int SortMekTessPointSelonV(const MekTessPoint* first, const MekTessPoint* second);
