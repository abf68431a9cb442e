#pragma once

#include <cstddef>
#include <span>

#include "tessellation/face/MekTessFace.h"

// Adds a finished triangle or quadrangle of a mesh that was given, not computed, to a group. Its bars have no twins
// yet, and the entry bar leaves the first corner.
inline MekTessContour* AddGivenCell(MekTessAssCont& group, MekTessTypes::ListEnd end, MekTessTypes::TypeContour type,
                                    std::span<MekTessPoint* const> corners) {
  MekTessFace& face = *group.GetFace();
  MekTessContour* cell = face.CreateContour(type, &group);
  group.AddContour(end, cell);
  MekTessBarre* last = nullptr;
  for (std::size_t corner = 0; corner < corners.size(); ++corner) {
    MekTessBarre* bar =
        face.CreateBarre(MekTessTypes::BarreInner, corners[corner], corners[(corner + 1) % corners.size()], cell);
    if (!last) cell->SetBarre(bar);
    LinkBars(last, bar);
    last = bar;
  }
  LinkBars(last, cell->GetBarre());
  cell->SetConvexite(MekTessTypes::CvxConvex);
  return cell;
}
