/*
 * Runs a tessellator on a list of faces and copies what it finds into plain arrays, with one entry
 * for each face in every table. ComputeTessellation keeps the last computation in _Last: when the
 * same question comes again it rewrites only the points and normals, otherwise it starts a new
 * computation. GetTessellation hands out the pointers without copying, so they hold until that
 * computation is replaced or the tool ends. Corners are given as offsets of floats, and faces of
 * orientation -1 are turned over on the way.
 */
#include "tessellation/frontend/MekTessToolQd4.h"

#include <algorithm>
#include <span>
#include <utility>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/frontend/MekBodyTessellator.h"

namespace {

// The iterators last only until the next face is asked for, so a mesh must be used up before
// another is made. The polygons are not kept: parts that could not be triangulated do not reach
// the arrays.
struct FaceMesh {
  FaceMesh(MekBodyTessellator& tessellator, MekCell* face) {
    bool isPlanar = false;
    MekTessPolyIter* polygons = nullptr;
    short orientation = 1;
    tessellator.GetFace(MekCast<MekFace>(face), isPlanar, &points, &strips, &fans, &polygons, &triangles, &orientation);
    isReversed = orientation == -1;
  }

  MekTessPointIter* points = nullptr;
  MekTessStripeIter* strips = nullptr;
  MekTessFanIter* fans = nullptr;
  MekTessTrianIter* triangles = nullptr;
  bool isReversed = false;
};

// Tags tell objects apart only within one factory.
bool IsSameObject(const MekIRIXObject& a, const MekIRIXObject& b) {
  return a.GetFactory() == b.GetFactory() && a.GetPersistentTag() == b.GetPersistentTag();
}

// Swaps the numbers in pairs, which keeps the length of the strip: 0 3 6 9 12 becomes 3 0 9 6 12,
// where the odd last number stays.
void TurnStrip(std::span<int> strip) {
  for (std::size_t rank = 1; rank < strip.size(); rank += 2) std::swap(strip[rank - 1], strip[rank]);
}

// The first number is the centre that the triangles share, so only the rim is reversed: 0 3 6 9
// becomes 0 9 6 3. The fan must not be empty, because subspan(1) needs at least one element.
void TurnFan(std::span<int> fan) { std::ranges::reverse(fan.subspan(1)); }

// Turns point numbers into offsets of floats, and turns each sequence over when the face is reversed.
void Finish(int* numbers, std::span<const int> lengths, bool isReversed, void (*turn)(std::span<int>)) {
  for (const int length : lengths) {
    // The sequences lie end to end, so the exchange yields the start of this one and steps to the
    // next: lengths 4 and 3 cover places 0 to 3, then 4 to 6.
    const std::span<int> sequence(std::exchange(numbers, numbers + length), length);
    for (int& number : sequence) number *= 3;
    if (isReversed) turn(sequence);
  }
}

}  // namespace

// One computation: what was asked for, the tessellator that answered, and the arrays.
class MekTessToolQd4::Tessellation {
 public:
  struct Tables {
    int faceCount = 0;
    float (**coordinates)[3] = nullptr;
    float (**normals)[3] = nullptr;
    int (**triangles)[3] = nullptr;
    int** stripNumbers = nullptr;
    int** stripLengths = nullptr;
    int** fanNumbers = nullptr;
    int** fanLengths = nullptr;
    int* pointCounts = nullptr;
    int* triangleCounts = nullptr;
    int* stripCounts = nullptr;
    int* fanCounts = nullptr;
  };

  Tessellation(MekBody& body, const MekListPtrMekCell& faces, double step, double sag)
      : _Body(body), _Faces(faces), _Step(step), _Sag(sag) {}

  const Tables& GetTables() const { return _Tables; }

  // The order of the faces counts too, because the tables are indexed by place in the list. The
  // step and the sag must be exactly equal, and a computation that stopped half way does not
  // answer.
  bool Answers(const MekBody& body, const MekListPtrMekCell& faces, double step, double sag) const {
    const auto isSameFace = [](const MekCell* a, const MekCell* b) { return !a || !b || IsSameObject(*a, *b); };
    return _IsComplete && IsSameObject(body, _Body) && step == _Step && sag == _Sag &&
           faces.Size() == _Tables.faceCount && std::ranges::equal(faces, _Faces, isSameFace);
  }

  // The result tells where memory ran out: kNoInput for the tessellator, kNoMemoryForTables or
  // kNoMemoryForFace. Faces copied before a failure stay readable, and those not reached have null
  // arrays and counts of 0.
  Result Compute() {
    if (!HasMemoryFor([&] { _Tessellator = std::make_unique<MekBodyTessellator>(&_Body, _Sag, MekPIBY4); }))
      return kNoInput;
    _Tessellator->SetStep(_Step);
    _Tessellator->Run();
    if (!HasMemoryFor([&] { MakeTables(); })) return kNoMemoryForTables;
    for (int face = 0; face < _Tables.faceCount; ++face) {
      if (!HasMemoryFor([&] { CopyFace(face, FaceMesh(*_Tessellator, _Faces[face + 1])); })) return kNoMemoryForFace;
    }
    _IsComplete = true;
    return kDone;
  }

  // False when a face no longer fits its arrays.
  bool Refresh() {
    // The tessellator is not run again, and triangles, strips and fans stay as they are. Points
    // and normals go into the arrays already handed out, which cannot grow, hence the check of the
    // count.
    for (int face = 0; face < _Tables.faceCount; ++face) {
      const FaceMesh mesh(*_Tessellator, _Faces[face + 1]);
      if (mesh.points->GetNbPoint() != _Tables.pointCounts[face]) return false;
      WritePoints(face, mesh);
    }
    return true;
  }

 private:
  static bool HasMemoryFor(auto action) {
    try {
      action();
      return true;
    } catch (const MekRIXNoMoreMemoryError&) {
      return false;
    }
  }

  // Zeroed; null for a count of 0.
  template <class Item>
  void Allocate(Item*& array, int count) {
    array = count > 0 ? _Arena.CreateArray<Item>(count).data() : nullptr;
  }

  void MakeTables() {
    // Filled as a local first, so that running out of memory leaves _Tables with a face count of 0
    // instead of half its arrays.
    Tables made;
    const auto allocateAll = [&](auto*&... tables) { (Allocate(tables, _Faces.Size()), ...); };
    allocateAll(made.coordinates, made.normals, made.triangles, made.stripNumbers, made.stripLengths, made.fanNumbers,
                made.fanLengths, made.pointCounts, made.triangleCounts, made.stripCounts, made.fanCounts);
    made.faceCount = _Faces.Size();
    _Tables = made;
  }

  // Each count is set once its arrays are filled, so that a face left half done stays readable.
  void CopyFace(int face, const FaceMesh& mesh) {
    Allocate(_Tables.coordinates[face], mesh.points->GetNbPoint());
    Allocate(_Tables.normals[face], mesh.points->GetNbPoint());
    WritePoints(face, mesh);
    _Tables.pointCounts[face] = mesh.points->GetNbPoint();
    CopyTriangles(face, mesh);
    CopyStrips(face, mesh);
    CopyFans(face, mesh);
  }

  void WritePoints(int face, const FaceMesh& mesh) {
    mesh.points->GetPointXyzAll(_Tables.coordinates[face]);
    mesh.points->GetPointNorAll(_Tables.normals[face]);
    // The normals were fetched again just above, so a refresh does not negate them twice.
    if (!mesh.isReversed) return;
    for (auto& normal : std::span(_Tables.normals[face], mesh.points->GetNbPoint()))
      for (float& component : normal) component = -component;
  }

  void CopyTriangles(int face, const FaceMesh& mesh) {
    const int count = mesh.triangles->GetNbTrian();
    Allocate(_Tables.triangles[face], count);
    mesh.triangles->GetTrianAllNuPts(_Tables.triangles[face]);
    for (auto& corners : std::span(_Tables.triangles[face], count)) {
      for (int& corner : corners) corner *= 3;
      // Reverses the triangle to match the negated normals: corners 1 2 4 are 3 6 12 by now and
      // become 12 6 3.
      if (mesh.isReversed) std::swap(corners[0], corners[2]);
    }
    _Tables.triangleCounts[face] = count;
  }

  void CopyStrips(int face, const FaceMesh& mesh) {
    int total = 0;
    // This also sets `total`, the size of the array of numbers, so it must come before the
    // allocations: strips of 4 and 3 points give a count of 2 and a total of 7.
    const int count = mesh.strips->GetNbStri(total);
    Allocate(_Tables.stripNumbers[face], total);
    Allocate(_Tables.stripLengths[face], count);
    mesh.strips->GetStriAllNuPts(_Tables.stripLengths[face], _Tables.stripNumbers[face]);
    Finish(_Tables.stripNumbers[face], std::span(_Tables.stripLengths[face], count), mesh.isReversed, TurnStrip);
    _Tables.stripCounts[face] = count;
  }

  void CopyFans(int face, const FaceMesh& mesh) {
    int total = 0;
    const int count = mesh.fans->GetNbFan(total);
    Allocate(_Tables.fanNumbers[face], total);
    Allocate(_Tables.fanLengths[face], count);
    mesh.fans->GetFanAllNuPts(_Tables.fanLengths[face], _Tables.fanNumbers[face]);
    Finish(_Tables.fanNumbers[face], std::span(_Tables.fanLengths[face], count), mesh.isReversed, TurnFan);
    _Tables.fanCounts[face] = count;
  }

  MekBody& _Body;
  const MekListPtrMekCell& _Faces;
  const double _Step;
  const double _Sag;

  std::unique_ptr<MekBodyTessellator> _Tessellator;
  MekTessMemoryManager _Arena{MekTessMemoryStoreBuffer};
  Tables _Tables;
  bool _IsComplete = false;
};

MekTessTool* MekCreateTessTool() {
  try {
    return new MekTessToolQd4;
  } catch (const MekRIXNoMoreMemoryError&) {
    return nullptr;
  }
}

MekTessToolQd4::MekTessToolQd4() = default;

// Defined here, where Tessellation is complete, because unique_ptr cannot delete an incomplete
// type.
MekTessToolQd4::~MekTessToolQd4() = default;

int MekTessToolQd4::ComputeTessellation(MekBody* body, MekListPtrMekCell* faces, double step, double sag) {
  if (!body || !faces) return kNoInput;
  if (_Last && _Last->Answers(*body, *faces, step, sag) && _Last->Refresh()) return kDone;
  // The assignment deletes the old computation with its tessellator before Compute makes another,
  // so the tool holds no more than one. After a failure the new one stays, for GetTessellation to
  // show what was finished.
  _Last = std::make_unique<Tessellation>(*body, *faces, step, sag);
  return _Last->Compute();
}

void MekTessToolQd4::GetTessellation(int& faceCount, float (**&coordinates)[3], float (**&normals)[3],
                                     int (**&triangles)[3], int**& stripNumbers, int**& stripLengths, int**& fanNumbers,
                                     int**& fanLengths, int*& pointCounts, int*& triangleCounts, int*& stripCounts,
                                     int*& fanCounts) const {
  const Tessellation::Tables tables = _Last ? _Last->GetTables() : Tessellation::Tables();
  faceCount = tables.faceCount;
  coordinates = tables.coordinates;
  normals = tables.normals;
  triangles = tables.triangles;
  stripNumbers = tables.stripNumbers;
  stripLengths = tables.stripLengths;
  fanNumbers = tables.fanNumbers;
  fanLengths = tables.fanLengths;
  pointCounts = tables.pointCounts;
  triangleCounts = tables.triangleCounts;
  stripCounts = tables.stripCounts;
  fanCounts = tables.fanCounts;
}
