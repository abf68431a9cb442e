#pragma once

#include "platform/model/MekTessFaceDataCache.h"

class MekHZKTessBody;

// Names one cell's tessellation in a tessellated body: the body, the cell's data cache (one reference held) and an
// orientation. An empty id names none.
class MekRIXTessID {
 public:
  enum Kind : int { kEmpty = 0, kClassic = 1, kPoly = 2 };

  Kind GetKind() const { return _Kind; }
  const MekHZKTessBody* GetTessBody() const { return _TessBody; }
  const MekTessDataCache* GetDataCache() const { return _Cache.Get(); }
  int GetOrientation() const { return _Orientation; }
  // The tag of the cell, for an id of a body over polyhedral cells.
  int GetTag() const { return _Tag; }

 private:
  friend class MekRIXTessIDPopulate;

  Kind _Kind = kEmpty;
  const MekHZKTessBody* _TessBody = nullptr;
  MekRef<const MekTessDataCache> _Cache;
  int _Orientation = 0;
  int _Tag = 0;
};

class MekRIXTessIDPopulate {
 public:
  // A classic id: the body's cached data of the cell, which may be null, and the orientation.
  static void PopulateForClassic(MekRIXTessID& id, const MekHZKTessBody* body, const MekTessDataCache* cache,
                                 int orientation) {
    id._Kind = MekRIXTessID::kClassic;
    id._TessBody = body;
    id._Cache = MekRef<const MekTessDataCache>(cache);
    id._Orientation = orientation;
    id._Tag = 0;
  }
  // An id of a body over polyhedral cells, which names the cell by its tag; the body may be null.
  static void PopulateForPoly(MekRIXTessID& id, const MekHZKTessBody* body, int tag, int orientation) {
    id._Kind = MekRIXTessID::kPoly;
    id._TessBody = body;
    id._Cache = {};
    id._Orientation = orientation;
    id._Tag = tag;
  }
};
