#pragma once

class MekMathPoint;

// A link of a chain of samples along a curve or an iso line. It owns nothing: points live in arenas.
class MekTessSamplePoint {
 public:
  // Links itself in between previous and next, either of which may be null.
  MekTessSamplePoint(MekMathPoint* spacePoint, MekTessSamplePoint* previous, MekTessSamplePoint* next)
      : _SpacePoint(spacePoint) {
    Link(previous, this);
    Link(this, next);
  }

  // Makes next follow previous. Either may be null.
  static void Link(MekTessSamplePoint* previous, MekTessSamplePoint* next) {
    if (previous) previous->_Next = next;
    if (next) next->_Previous = previous;
  }

  MekMathPoint* GetSpacePoint() const { return _SpacePoint; }
  MekTessSamplePoint* GetPrevious() const { return _Previous; }
  MekTessSamplePoint* GetNext() const { return _Next; }

 private:
  MekMathPoint* _SpacePoint;
  MekTessSamplePoint* _Previous = nullptr;
  MekTessSamplePoint* _Next = nullptr;
};
