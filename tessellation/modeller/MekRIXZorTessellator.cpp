/*
 * Makes, checks, pins, reference-counts and removes the tessellation caches of faces and wire
 * edges, all filed under the one key taken from the request. An update looks for an existing cache
 * first, then tries to transfer one from the face that an instance refers to, and meshes when
 * neither gives a result. Working data, laid out for a whole body or for single cells on demand,
 * tie faces to their edges and are reset when a cache goes, so that later runs do not build on it.
 * The face and edge accesses are shared state holding one current cell, so they must be pointed at
 * a cell before a query. Commands on bodies, domains and volumes reach the per-cell methods
 * through a common walk.
 */
#include "tessellation/modeller/MekRIXZorTessellator.h"

#include <new>
#include <vector>

#include "platform/attribute/MekRIXAttrInstance.h"
#include "platform/system/MekScopeExit.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVolume.h"
#include "tessellation/cache/MekTessCacheAccess.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/modeller/MekRIXBodyWalk.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXUVCacheTransfoUtils.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

// The settings are allocated without throwing on refused memory, so the pointer can be null
// afterwards; the cell commands test it and answer E_FAIL. A request that the settings reject
// still throws out of this constructor.
MekRIXZorTessellator::MekRIXZorTessellator(const MekTessellateParam& parameter, MekGeoFactory* factory)
    : _Parameter(parameter),
      _Settings(new (std::nothrow) MekRIXZorSettings(parameter, factory)),
      _Builder(std::make_unique<MekRIXTessBuilder>(parameter)) {
  _Builder->SetCacheFormat(1);
}

MekRIXZorTessellator::~MekRIXZorTessellator() = default;

// Reads through the settings without a test, so callers must have made sure that they exist.
MekTessellateParamCache MekRIXZorTessellator::Key() const {
  MekTessellateParamCache key;
  _Settings->GetTessellateParamCache(key);
  return key;
}

// Leaves the shared face access pointing at this face, replacing whatever cell it held before.
bool MekRIXZorTessellator::HasFaceCache(MekFace& face) {
  _FaceAccess.SetCell(face);
  return _FaceAccess.IsCacheAvailable(Key(), _Settings->GetSoftwareConfiguration()) != 0;
}

bool MekRIXZorTessellator::HasEdgeCache(MekEdge& edge) {
  _EdgeAccess.SetCell(edge);
  return _EdgeAccess.IsCacheAvailable(Key(), _Settings->GetSoftwareConfiguration()) != 0;
}

// --- Working data ---

MekStatus MekRIXZorTessellator::ReplaceWTData(MekBody* body) {
  // The old records go before the body is looked at, so a null body leaves the tessellator without
  // working data.
  _Data.reset();
  if (!body || !_Builder) return S_OK;
  _Data = std::make_unique<MekRIXUVWTData>();
  // A body whose layout was cut short by refused memory would leave records half made that later runs take as
  // whole: the data start empty instead, and each run lays out the cells it needs.
  const MekStatus status = _Builder->PreProcessBody(*body, *_Data);
  if (status == E_OUTOFMEMORY) _Data = std::make_unique<MekRIXUVWTData>();
  // Other failures are answered as S_OK because a cell left without a record is laid out when a
  // run needs it.
  return status == E_OUTOFMEMORY ? status : S_OK;
}

MekStatus MekRIXZorTessellator::LayOut(MekFace& face) {
  // An existing record counts as complete, which is why a half-made one must not stay in the
  // working data.
  if (_Data && _Data->GetFaceWTData(&face)) return S_OK;
  if (!_Builder) return E_FAIL;
  if (!_Data) _Data = std::make_unique<MekRIXUVWTData>();
  return LayOutRecord(face);
}

// A face whose layout ran out of memory would keep a record without all its edge uses, which later runs would take
// as whole and file a cache without lines along the uses that are missing: the record goes, and the next run lays the
// face out again.
MekStatus MekRIXZorTessellator::LayOutRecord(MekFace& face) {
  // Starts as true so that an exception thrown by the builder drops the record as well; a normal
  // return then sets it from the status.
  bool refused = true;
  const MekScopeExit dropHalfLaid([&] {
    if (refused) _Data->RemoveFaceWTData(&face);
  });
  const MekStatus status = _Builder->PreProcessFace(face, *_Data, 1);
  // A failure other than refused memory keeps the record, and its status still reaches the caller.
  refused = status == E_OUTOFMEMORY;
  return status;
}

// An edge that bounds faces comes with them, never as a wire edge; one that bounds none as a wire edge.
MekStatus MekRIXZorTessellator::LayOut(MekEdge& edge) {
  // Both places are searched because an edge is filed either among the face edges or among the
  // wire edges, depending on whether it bounds faces in the current body.
  if (_Data && (_Data->GetEdgeWTData(&edge) || _Data->GetWireEdgeWTData(&edge))) return S_OK;
  if (!_Builder) return E_FAIL;
  if (!_Data) _Data = std::make_unique<MekRIXUVWTData>();
  MekStatus result = S_OK;
  bool boundsFaces = false;
  for (MekCell* cell : edge.GetCellsAround(_Body))
    if (auto* face = MekCast<MekFace>(cell)) {
      boundsFaces = true;
      // Faces that already have a record are passed over, so what earlier runs stored in them
      // survives. The statuses of the others are combined, and one failing face does not stop the
      // loop.
      if (!_Data->GetFaceWTData(face)) MekRIXBodyWalk::Combine(result, LayOutRecord(*face));
    }
  if (!boundsFaces) result = _Builder->PreProcessWireEdge(edge, *_Data);
  return result;
}

// Collects the edges of a face from its record when there is one, otherwise from the topology of
// its boundaries. The uses in a record are numbered from 1, and a use without edge data or without
// an edge is skipped.
void MekRIXZorTessellator::GetAllCells(MekFace& face, MekListPtrMekCell& cells) const {
  if (MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr) {
    for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i)
      if (MekRIXUVEdgeWTData* edgeData = faceData->GetCrvWTData(i)->GetEdgeWTData())
        if (edgeData->GetEdge()) cells.Append(edgeData->GetEdge());
    return;
  }
  // Boundary domains can also hold cells that are not edges; dimension 1 picks out the edges.
  for (const auto [domain, location] : face.GetBoundaries())
    for (const auto [cell, orientation] : domain->GetCells())
      if (cell->GetDimension() == 1) cells.Append(cell);
}

// A face whose cache went is read or meshed again from scratch: its record goes back to unfilled, the merges of its
// edges are undone, dropping what those edges kept of caches that went too, and the faces along them count their
// splits again from the merges that stand.
void MekRIXZorTessellator::ForgetFace(MekFace& face, bool edgeCachesGone) {
  // Without a record there is nothing to undo: the next layout starts fresh.
  MekRIXUVFaceWTData* faceData = _Data ? _Data->GetFaceWTData(&face) : nullptr;
  if (!faceData) return;
  faceData->Reset();
  // The flag tells whether the edges lost their caches along with the face. Clearing a face passes
  // true, while releasing the face's own item passes false, so its edges may keep what belongs to
  // caches that still stand.
  for (unsigned i = 1; i <= faceData->GetNbCrvs(); ++i)
    if (MekRIXUVEdgeWTData* edgeData = faceData->GetCrvWTData(i)->GetEdgeWTData())
      ForgetEdge(*edgeData, edgeCachesGone);
}

void MekRIXZorTessellator::ForgetEdge(MekRIXUVEdgeWTData& edgeData, bool cacheGone) {
  edgeData.Reset(cacheGone);
  // Follows the chain of uses through all faces along this edge, not just the one being forgotten,
  // since undoing a merge changes the split count of the neighbours too. The reset has to come
  // first, or they would count the old merge.
  for (MekRIXUVEdgeCurveWTData* use = edgeData.GetFirstCurveWTData(); use; use = use->GetNext())
    if (MekRIXUVFaceWTData* around = use->GetFaceWTData()) around->DeriveNbSplits();
}

void MekRIXZorTessellator::ForgetEdge(MekEdge& edge) {
  if (!_Data) return;
  if (MekRIXUVEdgeWTData* edgeData = _Data->GetEdgeWTData(&edge)) ForgetEdge(*edgeData, true);
  // A wire edge has no faces along it whose splits would need counting again, so the reset is
  // enough.
  if (MekRIXUVEdgeWTData* wire = _Data->GetWireEdgeWTData(&edge)) wire->Reset(true);
}

// --- Setters ---

void MekRIXZorTessellator::SetBody(MekBody* body) {
  // Setting the same body again keeps its working data and all that earlier runs stored there.
  if (body == _Body) return;
  _Body = body;
  if (body && _Builder) ReplaceWTData(body);
}

void MekRIXZorTessellator::SetWorkingMode(int mode) {
  // A mode outside 0 to 3 is ignored and the previous one stays in force; 4, for instance, changes
  // nothing.
  if (mode >= 0 && mode <= 3) _WorkingMode = mode;
}

void MekRIXZorTessellator::SetCacheFormat(int format) {
  if (format == 0 || format == 1) _CacheFormat = format;
  // The builder is given the format in force, so after a rejected value it is simply told the old
  // one again.
  if (_Builder) _Builder->SetCacheFormat(_CacheFormat);
}

// Caches of the display layout carry a mark that no stream keeps, so they stay in the session's container.
void MekRIXZorTessellator::SetGeomVisu(int geomVisu) {
  if (geomVisu != 0 && geomVisu != 1) return;
  _GeomVisu = geomVisu;
  // Both accesses must follow the same setting, or faces and their edges would be looked up in
  // different layouts.
  _FaceAccess.SetGeomVisu(geomVisu);
  _EdgeAccess.SetGeomVisu(geomVisu);
}

// --- Updates ---

MekStatus MekRIXZorTessellator::UpdateCache(MekBody& body, int mode) {
  // As SetBody, answering memory refused while the body is laid out.
  if (&body != _Body) {
    // The body is taken over even if its layout then runs out of memory. A second call with the
    // same body therefore skips this block and works from the empty data, laying out cells as they
    // are needed.
    _Body = &body;
    if (_Builder && ReplaceWTData(&body) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
  }
  // Mode 1 first tries a single run over the whole body. Any answer but S_OK, S_FALSE included,
  // falls through to the update domain by domain.
  if (mode == 1 && Run(body, "Tessellation") == S_OK) return S_OK;
  MekStatus result = S_OK;
  // A failing domain does not stop the others, and the last failure is the one answered. Domains
  // giving S_FALSE, E_FAIL and S_OK yield E_FAIL; S_FALSE alone yields S_OK, as it is no failure.
  for (MekDomain* domain : body.GetDomains())
    if (const MekStatus updated = UpdateCache(*domain); MekFailed(updated)) result = updated;
  return result;
}

MekStatus MekRIXZorTessellator::UpdateCache(MekDomain& domain) {
  return MekRIXBodyWalk::Update(
      domain, [this](MekFace& face) { return UpdateFaceCache(face); },
      [this](MekEdge& edge) { return UpdateWireEdgeCache(edge); });
}

MekStatus MekRIXZorTessellator::UpdateCache(MekVolume& volume) {
  return MekRIXBodyWalk::Update(
      volume, [this](MekFace& face) { return UpdateFaceCache(face); },
      [this](MekEdge& edge) { return UpdateWireEdgeCache(edge); });
}

MekStatus MekRIXZorTessellator::UpdateFaceCache(MekFace& face) { return UpdateFaceCache(face, 0); }

// Answers S_OK for a face that already had its cache, S_FALSE for one filled by transfer, and
// otherwise the status of the run. A failure while adding the deltas takes the place of any of
// these.
MekStatus MekRIXZorTessellator::UpdateFaceCache(MekFace& face, int deltaMode) {
  if (!_Settings) return E_FAIL;
  MekStatus result = S_OK;
  if (!HasFaceCache(face)) result = TransferFromReference(face) ? S_FALSE : Run(face, "Tessellation");
  if (result == E_OUTOFMEMORY) return result;
  // A face cached before the working data knew it finds its deltas from its cache.
  if (const MekStatus laidOut = LayOut(face); laidOut == E_OUTOFMEMORY) return laidOut;
  // Reached even when the run failed for a reason other than memory. If the run gave E_FAIL and
  // the deltas succeed, E_FAIL is still answered.
  const MekStatus deltas = AddFaceInsideDeltaCache(face, deltaMode);
  return MekFailed(deltas) ? deltas : result;
}

bool MekRIXZorTessellator::TransferFromReference(MekFace& face) {
  if (!MekRIXModellerSwitches::TopPatternAttrInstance) return false;
  const MekRIXInstanceLink* link = MekRIXAttrInstance::GetInstanceLink(face);
  // The link must name an instance and its reference must be a face; otherwise the caller goes on
  // to mesh this face.
  if (!link || !link->_Instance || !MekCast<MekFace>(link->_Reference)) return false;
  MekListPtrMekCell cells;
  // The edges are gathered before the transfer, from the record or, if the face is not laid out
  // yet, from the topology.
  GetAllCells(face, cells);
  const std::vector<MekCell*> edges(cells.begin(), cells.end());
  // A copy whose transfer made no face cache is meshed as any face is.
  return MekRIXUVCacheTransfoUtils::TransferInstanceFace(
             face, *link, Key(), _Settings->GetSoftwareConfiguration(), edges, _EdgeAccess, _FaceAccess,
             [this](MekFace& reference) { static_cast<void>(Run(reference, "Tessellation")); }) == S_OK;
}

// S_OK means that the cache was already there, S_FALSE that this call made it: a first call on a
// bare edge gives S_FALSE and a second one S_OK.
MekStatus MekRIXZorTessellator::UpdateWireEdgeCache(MekEdge& edge) {
  if (!_Settings) return E_FAIL;
  if (HasEdgeCache(edge)) return S_OK;
  const MekStatus run = Run(edge, "Tessellation");
  if (MekFailed(run)) return run;
  // A run that made no cache has not done its work.
  return HasEdgeCache(edge) ? S_FALSE : E_FAIL;
}

// --- Walks over a body ---

MekStatus MekRIXZorTessellator::ProcessBody(MekBody& body, Command_T command, MekListPtrMekCell* cells) {
  return MekRIXBodyWalk::Body(
      body, cells, [&](MekFace& face) { return ProcessFace(face, command); },
      [&](MekEdge& edge) { return ProcessWireEdge(edge, command); });
}

MekStatus MekRIXZorTessellator::ProcessDomain(MekDomain& domain, Command_T command, MekListPtrMekCell* cells) {
  return MekRIXBodyWalk::Domain(
      domain, cells, [&](MekFace& face) { return ProcessFace(face, command); },
      [&](MekEdge& edge) { return ProcessWireEdge(edge, command); });
}

MekStatus MekRIXZorTessellator::ProcessVolume(MekVolume& volume, Command_T command, MekListPtrMekCell* cells) {
  return MekRIXBodyWalk::Volume(
      volume, cells, [&](MekFace& face) { return ProcessFace(face, command); },
      [&](MekEdge& edge) { return ProcessWireEdge(edge, command); });
}

MekStatus MekRIXZorTessellator::ProcessFace(MekFace& face, Command_T command) {
  // There is no default case, so a value outside the enumeration leaves the switch and fails
  // below.
  switch (command) {
    case kUpdate: return UpdateFaceCache(face);
    case kSetPersistent: return SetFaceCachePersistent(face);
    case kCheck: return CheckFaceCache(face);
    case kClear: return ClearFaceCache(face);
    // The three delta updates share one method and differ in the mode passed: 1 for check and
    // create, 0 for update, 2 for update always.
    case kCheckAndCreateDelta: return UpdateFaceInsideDeltaCache(face, 1);
    case kUpdateDelta: return UpdateFaceInsideDeltaCache(face, 0);
    case kUpdateDeltaAlways: return UpdateFaceInsideDeltaCache(face, 2);
    case kSetDeltaPersistent: return SetFaceDeltaCachePersistent(face);
    case kCheckDelta: return CheckFaceDeltaCache(face);
    case kClearDelta: return ClearFaceDeltaCache(face);
  }
  return E_FAIL;
}

MekStatus MekRIXZorTessellator::ProcessWireEdge(MekEdge& edge, Command_T command) {
  switch (command) {
    case kUpdate: return UpdateWireEdgeCache(edge);
    case kSetPersistent: return SetWireEdgeCachePersistent(edge);
    case kCheck: return CheckWireEdgeCache(edge);
    case kClear: return ClearEdgeCache(edge);
    default: break;
  }
  // A wire edge has no inside deltas: the delta commands, like unknown ones, fail on it.
  return E_FAIL;
}

MekStatus MekRIXZorTessellator::SetCachePersistent(MekBody& body) { return ProcessBody(body, kSetPersistent, nullptr); }
MekStatus MekRIXZorTessellator::CheckCache(MekBody& body) { return ProcessBody(body, kCheck, nullptr); }
MekStatus MekRIXZorTessellator::ClearBodyCache(MekBody& body) { return ProcessBody(body, kClear, nullptr); }

MekStatus MekRIXZorTessellator::CheckAndCreateDeltaCache(MekBody& body, MekListPtrMekCell* cells) {
  return ProcessBody(body, kCheckAndCreateDelta, cells);
}
MekStatus MekRIXZorTessellator::UpdateDeltaCache(MekBody& body, MekListPtrMekCell* cells) {
  return ProcessBody(body, kUpdateDelta, cells);
}
MekStatus MekRIXZorTessellator::SetDeltaCachePersistent(MekBody& body, MekListPtrMekCell* cells) {
  return ProcessBody(body, kSetDeltaPersistent, cells);
}
MekStatus MekRIXZorTessellator::CheckDeltaCache(MekBody& body, MekListPtrMekCell* cells) {
  return ProcessBody(body, kCheckDelta, cells);
}

// --- Commands on single cells ---

MekStatus MekRIXZorTessellator::CheckFaceCache(MekFace& face) {
  if (!_Settings) return E_FAIL;
  // Here S_FALSE means that the cache is missing, whereas from an update it means that the cache
  // has just been made.
  return HasFaceCache(face) ? S_OK : S_FALSE;
}

MekStatus MekRIXZorTessellator::CheckWireEdgeCache(MekEdge& edge) {
  if (!_Settings) return E_FAIL;
  return HasEdgeCache(edge) ? S_OK : S_FALSE;
}

// Removes the cached item and leaves the working data alone, so callers must also forget the
// cell's record. A cell that is neither face nor edge has no cache here and gives S_OK.
MekStatus MekRIXZorTessellator::ClearCache(MekCell& cell) {
  if (!_Settings) return E_FAIL;
  MekTessCacheAccess* access = AccessFor(cell);
  return access ? access->RemoveFromCache(Key(), _Settings->GetSoftwareConfiguration()) : S_OK;
}

MekStatus MekRIXZorTessellator::ClearEdgeCache(MekEdge& edge) {
  const MekStatus result = ClearCache(edge);
  ForgetEdge(edge);
  return result;
}

// Takes the caches of the bounding edges away too, even those shared with neighbouring faces,
// whose own face caches stay. The answer is the status of the face alone; failures on edges are
// not passed on.
MekStatus MekRIXZorTessellator::ClearFaceCache(MekFace& face) {
  const MekStatus result = ClearCache(face);
  for (const auto [domain, location] : face.GetBoundaries())
    for (const auto [cell, orientation] : domain->GetCells())
      if (cell->GetDimension() == 1) {
        ClearCache(*cell);
        if (auto* edge = MekCast<MekEdge>(cell)) ForgetEdge(*edge);
      }
  // Comes after the removals, so the record is reset with its edge caches known to be gone, which
  // is what the true flag says.
  ForgetFace(face, true);
  return result;
}

MekStatus MekRIXZorTessellator::SetFaceCachePersistent(MekFace& face) {
  if (!_Settings) return E_FAIL;
  // A missing cache is made first, so there is something to mark. The marking goes ahead even if
  // that update failed, and the update's status is what the caller gets.
  const MekStatus result = HasFaceCache(face) ? S_OK : UpdateFaceCache(face);
  const MekTessellateParamCache key = Key();
  MekSoftwareConfiguration* configuration = _Settings->GetSoftwareConfiguration();
  // The access is pointed at the face again because an update may have moved it to another cell,
  // such as the reference face of an instance.
  _FaceAccess.SetCell(face);
  _FaceAccess.SetPersistent(key, configuration, 1);
  MekListPtrMekCell edges;
  // The edges are marked along with the face, so that the lines along its boundary persist
  // together with its interior.
  GetAllCells(face, edges);
  for (MekCell* cell : edges) {
    _EdgeAccess.SetCell(*cell);
    _EdgeAccess.SetPersistent(key, configuration, 1);
  }
  return result;
}

MekStatus MekRIXZorTessellator::SetWireEdgeCachePersistent(MekEdge& edge) {
  if (!_Settings) return E_FAIL;
  const MekStatus result = HasEdgeCache(edge) ? S_OK : UpdateWireEdgeCache(edge);
  _EdgeAccess.SetCell(edge);
  _EdgeAccess.SetPersistent(Key(), _Settings->GetSoftwareConfiguration(), 1);
  return result;
}

// Picks the shared access by dimension, 2 for faces and 1 for edges, and points it at the cell.
// Any other cell gives null, which callers take as nothing to do.
MekTessCacheAccess* MekRIXZorTessellator::AccessFor(MekCell& cell) {
  MekTessCacheAccess* access = nullptr;
  if (cell.GetDimension() == 2) access = &_FaceAccess;
  if (cell.GetDimension() == 1) access = &_EdgeAccess;
  if (access) access->SetCell(cell);
  return access;
}

MekStatus MekRIXZorTessellator::AddRefCacheItem(MekCell& cell) {
  if (!_Settings) return E_FAIL;
  MekTessCacheAccess* access = AccessFor(cell);
  return access ? access->AddRefCacheItem(Key(), _Settings->GetSoftwareConfiguration()) : S_OK;
}

MekStatus MekRIXZorTessellator::ReleaseCacheItem(MekCell& cell) {
  if (!_Settings) return E_FAIL;
  MekTessCacheAccess* access = AccessFor(cell);
  if (!access) return S_OK;
  const MekStatus result = access->ReleaseCacheItem(Key(), _Settings->GetSoftwareConfiguration());
  // The last reference took the item away.
  if (access->IsCacheAvailable(Key(), _Settings->GetSoftwareConfiguration())) return result;
  // Passes false because just the face's item was released; its edges hold items and references of
  // their own.
  if (auto* face = MekCast<MekFace>(&cell)) ForgetFace(*face, false);
  if (auto* edge = MekCast<MekEdge>(&cell)) ForgetEdge(*edge);
  return result;
}

// The statuses of single cells are dropped and the answer is S_OK regardless, so a caller cannot
// learn from it that a cell failed.
MekStatus MekRIXZorTessellator::AddRefCacheItem(MekBody& body) {
  for (MekFace* face : body.GetFaces()) AddRefCacheItem(*face);
  for (MekEdge* edge : body.GetEdges()) AddRefCacheItem(*edge);
  return S_OK;
}

MekStatus MekRIXZorTessellator::ReleaseCacheItem(MekBody& body) {
  // Each cell gives up one reference, matching the one taken by the body-wide counterpart; records
  // are reset just for cells whose item is really gone.
  for (MekFace* face : body.GetFaces()) ReleaseCacheItem(*face);
  for (MekEdge* edge : body.GetEdges()) ReleaseCacheItem(*edge);
  return S_OK;
}

MekStatus MekRIXZorTessellator::GetCellDataCache(MekCell& cell, const MekTessDataCache*& data) {
  // Cleared first, so the caller holds null and not a stale pointer when the settings are missing.
  data = nullptr;
  if (!_Settings) return E_FAIL;
  // A local access leaves the current cells of the two shared ones untouched.
  MekTessCacheAccess access;
  access.SetCell(cell);
  return access.GetDataCache(Key(), _Settings->GetSoftwareConfiguration(), data);
}

MekStatus MekRIXZorTessellator::EmptyLocalDataTessellation(MekEdge& edge) {
  if (_Data) _Data->GetEdgeWTData(&edge);
  return S_OK;
}

MekStatus MekRIXZorTessellator::EmptyLocalDataTessellation(MekFace& face) {
  if (_Data) _Data->GetFaceWTData(&face);
  return S_OK;
}
