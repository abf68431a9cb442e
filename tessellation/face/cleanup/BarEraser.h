#pragma once

#include "tessellation/mesh/MekTessAssCont.h"

// Removes the bars that a rule picks from the contours of a face, by merging the contours round one of their ends into
// a polygon and collapsing the bar there. The polygons are triangulated again at the end.
class BarEraser {
 public:
  explicit BarEraser(MekTessFace& face);
  virtual ~BarEraser() = default;

  // Goes from the last group to the first, and through a group again after each change.
  void Run();

 protected:
  virtual bool Covers(MekTessTypes::TypeAssCont type) const = 0;
  virtual bool Picks(MekTessBarre& bar) = 0;
  virtual void StartGroup() {}
  // `follower` is the bar that came after the one erased, when that one was collapsed in place; otherwise it is null.
  virtual void Erased(MekTessPoint& /*kept*/, MekTessBarre* /*follower*/) {}

  // Whether the run's level protects this bar because of the vertices at its ends.
  static bool JoinsVertices(const MekTessBarre& bar);

  MekTessFace& _Face;

 private:
  bool EraseOneIn(MekTessAssCont& group);
  bool Erase(MekTessBarre& bar);
  void PinchPolygon(MekTessPoint& kept, MekTessPoint& removed);

  MekTessAssCont& _Polygons;
  bool _Changed = false;
};
