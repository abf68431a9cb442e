/*
 * Carries out the cell, factory and container calls behind the access templates, whose header only
 * forward-declares those classes.
 */
#include "tessellation/cache/MekCellCacheBinding.h"

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekCell.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"

namespace {

// The modeller's query for the factory that made an object.
constexpr int kFactoryContainer = 1;
constexpr int kImplicitQuery = 8;

}  // namespace

double MekCellCacheResolution(const MekCell* cell) {
  // The binding keeps no resolution while it has no cell, so this 0 cannot stick to a cell bound
  // later.
  if (!cell) return ReportNull(0.0);
  const MekGeoFactory* factory = cell->GetContainer(kFactoryContainer, kImplicitQuery);
  const MekTolerance& tolerance = factory ? factory->GetTolerance() : MekGetDefaultTolerance();
  if (tolerance.GetErrorCount() > 0) MekToleranceError();
  return tolerance.GetResolution();
}

// The cell may hold the last reference, so DetachIfEmpty forgets its kept pointer before calling
// this.
void MekRemoveCellAttribute(MekCell& cell, const MekRIXAttribute& attribute) { cell.RemoveAttribute(&attribute); }

MekTessellateParamCacheContainer* MekAcquireParamCacheContainer() {
  return MekTessellateParamCacheContainer::GetTessellateParamCacheContainer();
}

void MekReleaseParamCacheContainer(MekTessellateParamCacheContainer* container) {
  // Acquiring can answer null, and the access destructor passes its pointer on unchecked.
  if (container) container->Release();
}
