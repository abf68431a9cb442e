#pragma once

#include "tessellation/mesh/MekTessBarre.h"

// A link in a chain of observers that are told of a bar just before it is deleted.
class MekTessContourChangeObserver {
 public:
  explicit MekTessContourChangeObserver(MekTessContourChangeObserver* next = nullptr) : _Next(next) {}
  virtual ~MekTessContourChangeObserver() = default;

  virtual void BarreRemoved(MekTessBarre* bar) = 0;

  // Tells every observer of a chain, which may be empty. An observer may destroy itself when told.
  static void RemovalNotification(MekTessContourChangeObserver* chain, MekTessBarre* bar);

 private:
  MekTessContourChangeObserver* _Next;
};

// Keeps the two ends of a run of bars valid: each moves inwards when its bar goes.
class MekTessContourBarreWatcher final : public MekTessContourChangeObserver {
 public:
  MekTessContourBarreWatcher(MekTessBarre*& first, MekTessBarre*& last, MekTessContourChangeObserver* next = nullptr)
      : MekTessContourChangeObserver(next), _First(first), _Last(last) {}

  void BarreRemoved(MekTessBarre* bar) override {
    const bool isFirst = bar == _First, isLast = bar == _Last;
    if (isFirst) _First = bar->GetBarreSuiv();
    if (isLast) _Last = bar->GetBarrePrec();
  }

 private:
  MekTessBarre*& _First;
  MekTessBarre*& _Last;
};
