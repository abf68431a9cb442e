#pragma once

#include "tessellation/contour/MekTessContour.h"
#include "tessellation/mesh/MekTessTypes.h"

// A group of contours of one face: its loose triangles, one strip, one fan, its cells, its edge contours...
class MekTessAssCont {
 public:
  // The new group goes in front of `next`.
  MekTessAssCont(MekTessTypes::TypeAssCont type, MekTessAssCont* next, MekTessFace* face)
      : _Next(next), _Face(face), _Type(type) {
    if (next) next->_Previous = this;
  }

  MekTessAssCont* GetAssContPrec() const { return _Previous; }
  void SetAssContPrec(MekTessAssCont* group) { _Previous = group; }
  MekTessAssCont* GetAssContSuiv() const { return _Next; }
  void SetAssContSuiv(MekTessAssCont* group) { _Next = group; }
  MekTessContour* GetContourDeb() const { return _First; }
  MekTessContour* GetContourFin() const { return _Last; }
  void SetContourDFNull() { _First = _Last = nullptr; }
  MekTessTypes::TypeAssCont GetType() const { return _Type; }
  void SetType(MekTessTypes::TypeAssCont type) { _Type = type; }
  bool IsRemoved() const { return _Type == MekTessTypes::AssContRemoved; }

  // Throws for a group without a face.
  MekTessFace* GetFace() const {
    if (!_Face) ThrowWithoutFace();
    return _Face;
  }
  unsigned GetTag() const;

  // The loop may take the contour that it is at out of the group.
  MekTessContour::Chain Contours() const { return MekTessContour::Chain(_First); }
  int NbContour() const;

  // Link a contour that is in no list: at one end, or after a contour of this group.
  void AddContour(MekTessTypes::ListEnd end, MekTessContour* contour);
  void AddContour(MekTessContour* after, MekTessContour* contour);
  // Take over all the contours of another group, which is then removed. Throws when a strip would not run on.
  void AddContour(MekTessTypes::ListEnd end, MekTessAssCont* other);
  void AddContour(MekTessContour* after, MekTessAssCont* other);

  // Unlinks one contour, or the run up to `last`; they still name this group. A group left empty removes itself.
  void RemoveContour(MekTessContour* first, MekTessContour* last = nullptr);

  // Empties the group and hands it back to its face. The face's polygon and triangle groups are only emptied, and a
  // group whose type carries a marker is left alone.
  void Suppression();

  // A broken list is a fatal error.
  bool VerifieAssCont() const;

  // Grows this strip at `end`, or starts a new one, by the quadrangle of two triangles: the near one, which the strip
  // enters through `entry`, and the far one, whose bar `diagonal` faces it. `made` receives the quadrangle. When they
  // make no good one, the near triangle closes the strip and `stopped` is set; `turned` records that it has been
  // closed.
  static constexpr int kNewStrip = -1;
  void AddTrian(int end, double tolerance, MekTessBarre* entry, MekTessBarre* diagonal, MekTessContour*& made,
                bool& turned, bool& stopped);
  // Reverses a strip. Answers 0.
  int InvStripe();

  // The smallest and the largest squared length of a bar. Answers 1 when the last contour, or the group, is empty.
  int GetBarLength(double& shortest, double& longest) const;
  // The box of the contours in (u, v), widened by the tolerance.
  void GetEncUv(MekMathBox2D& box, const MekTessToleranceSet& tolerances) const;

 private:
  [[noreturn]] static void ThrowWithoutFace();
  void SetContourDeb(MekTessContour* contour);
  void SetContourFin(MekTessContour* contour);
  void Splice(MekTessContour* before, MekTessContour* first, MekTessContour* last, MekTessContour* after);
  void TakeOver(MekTessContour* before, MekTessAssCont& other, MekTessContour* after);
  void CloseStrip(int end, MekTessBarre* entry, MekTessContour* triangle, bool& turned);

  MekTessAssCont* _Previous = nullptr;
  MekTessAssCont* _Next;
  MekTessContour* _First = nullptr;
  MekTessContour* _Last = nullptr;
  MekTessFace* _Face;
  MekTessTypes::TypeAssCont _Type;
};

// for (MekTessAssCont* group : GroupChain(face.GetAssContFirst())); the loop may remove the group that it is at.
using GroupChain = ChainRange<MekTessAssCont, &MekTessAssCont::GetAssContSuiv>;
// Likewise from the face's first point.
using PointChain = ChainRange<MekTessPoint, &MekTessPoint::GetPointSuiv>;
