#pragma once

#include "platform/system/MekStatus.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekTopologyLists.h"
#include "platform/topology/MekVolume.h"

// The walks of the modeller-side tessellators over a body's cells: a wire domain's edges, a shell's faces and, through
// a volume, the domains that bound it. Both walks take what to do on one face and on one wire edge.
struct MekRIXBodyWalk {
  // A domain's or a body's result from those of its parts: the first that is not S_OK, replaced by any later failure.
  // The result is so the last failure, else S_FALSE when some part gave it, else S_OK.
  static void Combine(MekStatus& result, MekStatus part) {
    if (MekFailed(part) || result == S_OK) result = part;
  }

  // Applies a command to every cell. With a list, a face that answered S_OK is entered once; a wire edge is entered,
  // without a test, while its domain's result is still S_OK.
  template <class OnFace, class OnWireEdge>
  static MekStatus Body(MekBody& body, MekListPtrMekCell* cells, OnFace onFace, OnWireEdge onWireEdge) {
    MekStatus result = S_OK;
    for (MekDomain* domain : body.GetDomains()) Combine(result, Domain(*domain, cells, onFace, onWireEdge));
    return result;
  }
  template <class OnFace, class OnWireEdge>
  static MekStatus Domain(MekDomain& domain, MekListPtrMekCell* cells, OnFace onFace, OnWireEdge onWireEdge) {
    MekStatus result = S_OK;
    for (const auto [cell, orientation] : domain.GetCells()) {
      if (auto* edge = MekCast<MekEdge>(cell); edge && domain.GetDimension() == 1) {
        const MekStatus own = onWireEdge(*edge);
        if (cells && result == S_OK) cells->Append(edge);
        Combine(result, own);
      } else if (auto* face = MekCast<MekFace>(cell); face && domain.GetDimension() == 2) {
        const MekStatus own = onFace(*face);
        if (cells && own == S_OK && !cells->Locate(face)) cells->Append(face);
        Combine(result, own);
      } else if (auto* volume = MekCast<MekVolume>(cell); volume && domain.GetDimension() == 3) {
        Combine(result, Volume(*volume, cells, onFace, onWireEdge));
      }
    }
    return result;
  }
  template <class OnFace, class OnWireEdge>
  static MekStatus Volume(MekVolume& volume, MekListPtrMekCell* cells, OnFace onFace, OnWireEdge onWireEdge) {
    MekStatus result = S_OK;
    for (const auto [domain, location] : volume.GetBoundaries())
      Combine(result, Domain(*domain, cells, onFace, onWireEdge));
    return result;
  }

  // Brings every cell up to date one by one: a wire domain keeps its first failure, a shell and a volume their last.
  template <class OnFace, class OnWireEdge>
  static MekStatus Update(MekDomain& domain, OnFace onFace, OnWireEdge onWireEdge) {
    MekStatus result = S_OK;
    for (const auto [cell, orientation] : domain.GetCells()) {
      if (auto* edge = MekCast<MekEdge>(cell); edge && domain.GetDimension() == 1) {
        if (const MekStatus updated = onWireEdge(*edge); MekFailed(updated) && !MekFailed(result)) result = updated;
      } else if (auto* face = MekCast<MekFace>(cell); face && domain.GetDimension() == 2) {
        if (const MekStatus updated = onFace(*face); MekFailed(updated)) result = updated;
      } else if (auto* volume = MekCast<MekVolume>(cell); volume && domain.GetDimension() == 3) {
        if (const MekStatus updated = Update(*volume, onFace, onWireEdge); MekFailed(updated)) result = updated;
      }
    }
    return result;
  }
  template <class OnFace, class OnWireEdge>
  static MekStatus Update(MekVolume& volume, OnFace onFace, OnWireEdge onWireEdge) {
    MekStatus result = S_OK;
    for (const auto [domain, location] : volume.GetBoundaries())
      if (const MekStatus updated = Update(*domain, onFace, onWireEdge); MekFailed(updated)) result = updated;
    return result;
  }
};
