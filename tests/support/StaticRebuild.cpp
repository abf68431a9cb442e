/*
 * Runs the static body builder on a body and flattens the surface of each face into a plain list
 * of corner positions, one list per face in the order of GetFaces, so that results can be compared
 * without the platform's objects.
 */
#include "tests/support/StaticRebuild.h"

#include "platform/math/MekMathPoint.h"
#include "platform/model/MekHZKTessBody.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/modeller/MekTessellateBodyBuilderStatic.h"

MekStatus RebuildThroughStaticBody(MekBody& body, const MekTessellateParam& parameter, StaticRebuilt& rebuilt) {
  rebuilt.clear();
  MekTessellateBodyBuilderStatic builder(&body, parameter);
  builder.SetWorkingMode(3);
  MekHZKTessBody* made = nullptr;
  // Success without a body also counts as a failure, so S_OK means that every face was read.
  if (const MekStatus status = builder.Run(made, 0, 1); MekFailed(status) || !made)
    return MekFailed(status) ? status : E_FAIL;
  const MekRef<MekHZKTessBody> tessBody = MekRef<MekHZKTessBody>::Adopt(made);
  for (MekFace* face : body.GetFaces()) {
    MekIPolySurface* surface = nullptr;
    short form = 1;
    const MekStatus status = tessBody->GetPolySurface(face, surface, &form);
    // A failed rebuild may still hand out the surface it began, which is the caller's to release.
    const MekRef<MekIPolySurface> held = MekRef<MekIPolySurface>::Adopt(surface);
    if (MekFailed(status) || !surface) return MekFailed(status) ? status : E_FAIL;
    // The entry is added before its facets are read: a failure while reading them leaves it partly
    // filled, whereas a failed GetPolySurface adds none.
    std::vector<std::array<double, 3>>& corners = rebuilt.emplace_back();
    MekRawCollint facet;
    // Facets and their corners are numbered from 1. Shared corners are repeated, so two triangles
    // give six positions.
    for (int k = 1; k <= surface->GetNbFacets(); ++k) {
      if (MekFailed(surface->GetFacetVertices(k, facet))) return E_FAIL;
      for (int c = 1; c <= facet.Size(); ++c) {
        MekMathPoint position;
        if (MekFailed(surface->GetVertexPosition(facet[c], position))) return E_FAIL;
        corners.push_back({position.GetX(), position.GetY(), position.GetZ()});
      }
    }
  }
  return S_OK;
}
