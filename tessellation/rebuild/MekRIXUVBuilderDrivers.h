#pragma once

#include "platform/system/MekStatus.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekVolume.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tessellation/rebuild/MekTessEdgeParamPool.h"

// The drivers that both UV builders run over their own single-cell operations.

// Every domain of the body, then every domain of a volume; a failing domain does not stop the walk and its status is
// the result.
template <class Builder>
MekStatus MekRIXUVPreProcessBody(Builder& builder, MekBody& body, MekRIXUVWTData& container) {
  MekStatus result = S_OK;
  for (MekDomain* domain : body.GetDomains())
    if (domain)
      if (const MekStatus status = builder.PreProcessDomain(*domain, container); MekFailed(status)) result = status;
  return result;
}

template <class Builder>
MekStatus MekRIXUVPreProcessVolume(Builder& builder, MekVolume& volume, MekRIXUVWTData& container) {
  MekStatus result = S_OK;
  for (const MekBoundary& boundary : volume.GetBoundaries())
    if (boundary._Domain)
      if (const MekStatus status = builder.PreProcessDomain(*boundary._Domain, container); MekFailed(status))
        result = status;
  return result;
}

// The working data of a whole body, filled by either UV builder: pre-processing, every face, every wire edge, every
// merge, the pool's blocks and the geometry of every edge and wire edge. A negative status of any step is the
// result; without a pool, E_FAIL once the merges are done.
template <class Builder>
MekStatus MekRIXUVFillWholeBody(Builder& builder, MekTessEdgeParamPool* pool, MekBody& body,
                                MekRIXUVWTData& container) {
  MekStatus result = builder.PreProcessBody(body, container);
  const auto keep = [&result](MekStatus status) {
    if (MekFailed(status)) result = status;
  };
  for (MekRIXUVFaceWTDataIterator it(container); !it.End(); ++it)
    if (MekRIXUVFaceWTData* face = it.GetData()) keep(builder.FillFaceData(*face));
  for (MekRIXUVWireEdgeWTDataIterator it(container); !it.End(); ++it)
    if (MekRIXUVEdgeWTData* edge = it.GetData()) keep(builder.FillWireEdgeData(*edge));
  for (MekRIXUVEdgeWTDataIterator it(container); !it.End(); ++it)
    if (MekRIXUVEdgeWTData* edge = it.GetData()) keep(builder.ComputeEdgeDelta(*edge));
  if (!pool) return E_FAIL;
  keep(pool->AllocateForBody(container, 1));
  for (MekRIXUVEdgeWTDataIterator it(container); !it.End(); ++it)
    if (MekRIXUVEdgeWTData* edge = it.GetData()) keep(builder.ComputeEdgeGeometry(*edge));
  for (MekRIXUVWireEdgeWTDataIterator it(container); !it.End(); ++it)
    if (MekRIXUVEdgeWTData* edge = it.GetData()) keep(builder.ComputeEdgeGeometry(*edge));
  return result;
}
