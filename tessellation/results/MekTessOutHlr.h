#pragma once

#include "platform/system/MekList.h"

class MekTessFace;

// A meshed face packed for hidden-line removal: its points, its facets with their inward normals, and the edges between
// the facets, in 32-bit words. docs/records.md gives the layout.
class MekTessOutHlr {
 public:
  // Packs the face; with `withEdgeUses`, also lists which of the record's edges lie on each edge of the face. The
  // record stays empty when the face has no facet or needs numbers above 32767.
  void Initialize(MekTessFace* face, bool withEdgeUses);

  // Appends the record and its edge uses. The uses are pointer-sized integers: their count, then for each the
  // modeller's edge, a count, and that many edge numbers.
  void GetData(MekRawCollint& words, MekRawCollPV& edgeUses) const;
  // The size of the record, and the room that a polygon buffer should reserve for its edges and their uses.
  void GetNbData(int& words, int& edgeWords, int& edgeUseEntries) const;

 private:
  MekRawCollint _Words;
  MekRawCollPV _EdgeUses;
};
