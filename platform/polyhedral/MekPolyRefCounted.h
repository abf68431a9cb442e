#pragma once

#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekStatus.h"

// The base of the polyhedral objects, their layers and their iterators. A query that hands one out answers S_OK, or
// S_FALSE with an empty handle when there is none.
class MekPolyRefCounted : public MekBaseUnknown {};

// Walks the indexes of vertices or triangles:  for (it.Begin(); !it.End(); it.Next()) Use(it.Get());
class MekPolyIndexIterator : public MekPolyRefCounted {
 public:
  virtual void Begin() = 0;
  virtual bool End() const = 0;
  virtual void Next() = 0;
  virtual int Get() const = 0;
};
