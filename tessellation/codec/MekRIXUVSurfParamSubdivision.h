#pragma once

#include <cstdint>

#include "platform/system/MekList.h"
#include "platform/system/MekMap.h"
#include "platform/system/MekStatus.h"

class MekRIXUVFaceMeshRichItf;
class MekRIXUVStreamReader;
class MekRIXUVStreamWriter;

// The surface parameters of the N inner points of a face mesh: a grid of normalised values in u and in v (two compact
// subdivisions), and for each point its kind with its grid indices, or its explicit (u, v).
//
//   kind 0   on the node (U[iu], V[iv]);
//   kind 1   at the centre of the cell from (U[iu], V[iv]) to (U[iu + 1], V[iv + 1]);
//   kind 2   off the grid, with an explicit pair in point order.
//
// Grid values map onto the face's parameter box: s becomes umin + s (umax - umin). Indices are checked against the
// grid wherever they are read, so that no decoded record can name a value the grid does not have.
class MekRIXUVSurfParamSubdivision {
 public:
  enum Kind : std::uint32_t { kOnNode = 0, kCellCentre = 1, kExplicit = 2 };

  MekRIXUVSurfParamSubdivision() = default;
  MekRIXUVSurfParamSubdivision(const MekRIXUVSurfParamSubdivision&) = delete;
  MekRIXUVSurfParamSubdivision& operator=(const MekRIXUVSurfParamSubdivision&) = delete;
  ~MekRIXUVSurfParamSubdivision() { Reset(); }

  // Fills the record from the mesh's points first .. count - 1; the map takes each index counted over the face's
  // whole point list to the mesh's own point number. S_FALSE, with an empty record, when there is no inner point or
  // none is on the grid.
  MekStatus FillFromMesh(const MekRIXUVFaceMeshRichItf& mesh, std::uint32_t first, const MekHTable_K_D& map);

  // E_FAIL for an empty or inconsistent record: a kind other than 0, 1, 2, an index the grid does not have, a grid
  // of fewer than 2 values, or a refused write.
  MekStatus Encode(MekRIXUVStreamWriter& writer) const;
  // E_FAIL for bytes that do not form a record of N points whose indices lie on its grid; E_OUTOFMEMORY without
  // memory. On failure the record is empty.
  MekStatus Decode(MekRIXUVStreamReader& reader, std::uint32_t count);
  // N (u, v) pairs for the face's parameter box. S_OK for N = 0.
  MekStatus ComputeUVs(double umin, double vmin, double umax, double vmax, double* uvs) const;

  // Fresh copies for the caller, who frees them with MekRIXUVFree: S_FALSE with everything empty for N = 0,
  // E_OUTOFMEMORY, with nothing handed out, when a copy fails.
  MekStatus ExportArrays(std::uint32_t& count, unsigned char*& uBytes, std::uint32_t& uSize, unsigned char*& vBytes,
                         std::uint32_t& vSize, std::uint32_t*& uIndices, std::uint32_t*& vIndices,
                         std::uint32_t*& kinds, unsigned char& callerOwns) const;

  // Frees every block.
  void Reset();
  // Empties the record and keeps its blocks, so that a record reused for decoding stops allocating once it has met
  // its largest face.
  void Clear();

  std::uint32_t GetCount() const { return _Count; }
  const MekRawCollMekULONG32& GetKinds() const { return _Kinds; }
  const MekRawCollMekULONG32& GetUIndices() const { return _UIndices; }
  const MekRawCollMekULONG32& GetVIndices() const { return _VIndices; }
  const unsigned char* GetUBytes() const { return _UBytes; }
  std::uint32_t GetUSize() const { return _USize; }
  const unsigned char* GetVBytes() const { return _VBytes; }
  std::uint32_t GetVSize() const { return _VSize; }
  const double* GetExplicitParams() const { return _Explicit; }

  // For a filler that sets the record itself, such as a test: the arrays take over codec memory.
  void SetGrid(std::uint32_t uSize, unsigned char*& uBytes, std::uint32_t vSize, unsigned char*& vBytes);
  MekStatus AddPoint(std::uint32_t kind, std::uint32_t iu, std::uint32_t iv);
  MekStatus SetExplicitParams(const double* uvs, std::uint32_t pairCount);

 private:
  std::uint32_t CountExplicit() const;
  MekStatus ReadGrid(MekRIXUVStreamReader& reader, std::uint32_t size, unsigned char*& bytes, std::uint32_t& capacity,
                     std::uint32_t& keptSize);
  MekStatus CheckIndices(std::uint32_t uCount, std::uint32_t vCount) const;

  std::uint32_t _Count = 0;
  std::uint32_t _USize = 0;
  std::uint32_t _VSize = 0;
  unsigned char* _UBytes = nullptr;
  unsigned char* _VBytes = nullptr;
  std::uint32_t _UCapacity = 0;
  std::uint32_t _VCapacity = 0;
  MekRawCollMekULONG32 _Kinds;
  MekRawCollMekULONG32 _UIndices;
  MekRawCollMekULONG32 _VIndices;
  double* _Explicit = nullptr;
  std::uint32_t _ExplicitPairs = 0;
  std::uint32_t _ExplicitCapacity = 0;  // pairs
  // The decoded grids of ComputeUVs, kept for the next call.
  mutable MekRawColldouble _UValues;
  mutable MekRawColldouble _VValues;
};
