#pragma once

#include "platform/system/MekMap.h"

class MekCell;

// The cells that the poly body builder could not handle, each with the first error logged for it.
class MekTessPolyBodyDiagnosis {
 public:
  enum Error : int {
    kNoPolyFace = 1,        // the poly face of a face could not be made
    kNoPolyVertex = 0x100,  // the poly vertex of a face vertex could not be made or joined to the face
    kNoPolyEdge = 0x200,    // the poly edge of a face edge could not be made or joined, or its ends have no poly vertex
  };

  // Walks the entries in the order they were logged.
  class Iterator {
   public:
    explicit Iterator(const MekTessPolyBodyDiagnosis& diagnosis)
        : _Current(diagnosis._Errors.begin()), _End(diagnosis._Errors.end()) {}
    bool IsDone() const { return _Current == _End; }
    void Next() { ++_Current; }
    MekCell* GetCell() const { return static_cast<MekCell*>(const_cast<void*>(_Current->first)); }
    int GetError() const { return _Current->second; }

   private:
    using Entries = decltype(MekMapOfPtrToInt().begin());
    Entries _Current;
    Entries _End;
  };

  // 0 when logged, 1 when the cell has an error already, which it keeps.
  long LogError(const MekCell* cell, Error error) { return _Errors.Put(cell, error); }
  // 0 for a cell without error.
  int GetError(const MekCell* cell) const {
    const int* const error = _Errors.Locate(cell);
    return error ? *error : 0;
  }
  int GetNbCellErrors() const { return _Errors.Size(); }

 private:
  MekMapOfPtrToInt _Errors;
};
