// The classic face record's stores on hand-made mesher results: the standard layout, the layout kept for display and
// the iso form.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekRIXMemoryManager.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekRIXUVCommonSettings.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/core/MekTessSwitches.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/results/MekTessIsoIter.h"
#include "tessellation/results/MekTessPointIter.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/HandMadeMeshes.h"
#include "tests/support/ScopedValue.h"

namespace {

using namespace handmade;
using ::testing::ElementsAre;
using Triangle = std::array<unsigned, 3>;

// Drives MekFaceWTData's store calls and checks what comes back, both as raw index buffers and as
// triangles with their winding. Store wraps a Mesh in iterators and sends it to StoreData or
// StoreDataForGeomVisu, depending on Form. The result is read through Cache, which exposes the
// attached buffers, or through TrianglesOf, which makes layouts comparable whatever their strips
// and fans look like. A face must go through the fixture's Face before a store can succeed, and
// its orientation settings decide whether the display form turns the mesh.
enum class Form { kMesh, kDisplay };

// The iterators are built afresh from the mesh for this one call, so the same Mesh can be stored
// repeatedly and in both forms. A null format is handed on as null, which is a case of its own and
// not the same argument as a pointer to 0.
MekStatus Store(MekFaceWTData& face, const Mesh& mesh, Form form, bool singleNormal = false,
                const int* format = nullptr, bool uvs = false) {
  Points points(mesh.points);
  Strips strips(mesh.strips);
  Fans fans(mesh.fans);
  Triangles triangles(mesh.triangles);
  MekRIXUVCommonSettings settings;
  settings.DoGenerateVertexUVs(uvs ? 1 : 0);
  const unsigned char single = singleNormal ? 1 : 0;
  if (form == Form::kMesh)
    return face.StoreData(single, mesh.points, &points, 0, &strips, 0, &fans, 0, nullptr, 0, &triangles, &settings,
                          format);
  return face.StoreDataForGeomVisu(single, mesh.points, &points, 0, &strips, 0, &fans, 0, nullptr, 0, &triangles,
                                   &settings, format);
}

// Rotating, unlike sorting, keeps the winding: (1,2,0) becomes (0,1,2), while (2,1,0) becomes
// (0,2,1). Two results are therefore equal only if the corners and the direction of travel both
// agree.
Triangle Canonical(Triangle t) {
  std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
  return t;
}

std::vector<int> Iota(int n) {
  std::vector<int> run(static_cast<std::size_t>(n));
  std::iota(run.begin(), run.end(), 0);
  return run;
}

// The combined buffers hold all strips in one flat array, cut up by the counts, and each index is
// three times the vertex number. Indices 0, 6, 3, 9 with a count of 4 read back as the strip 0, 2,
// 1, 3.
std::vector<std::vector<int>> StripsOf(const MekMathPolyBuffers& buffers) {
  std::vector<std::vector<int>> strips;
  std::size_t start = 0;
  for (const int n : buffers.GetStripCounts()) {
    std::vector<int> strip;
    for (int i = 0; i < n; ++i) strip.push_back(buffers.GetStripIndices()[start + static_cast<std::size_t>(i)] / 3);
    strips.push_back(strip);
    start += static_cast<std::size_t>(n);
  }
  return strips;
}

// The member order matters: _Face is constructed from _Memory, so it has to be declared after it.
// The constructor body prepares _Face once all members exist; tests that need further faces create
// them on the same manager and call Face themselves.
class ClassicFaceStore : public ::testing::Test {
 protected:
  ClassicFaceStore() : _Sample(MakeBuiltInBody("box")) { Face(_Face); }
  ~ClassicFaceStore() override { _Memory->Release(); }

  // s = -(O x h) = -1 unless the test turns the face.
  void Face(MekFaceWTData& face, short wrtSurface = 1) {
    face.SetFace(_Sample._Body->GetFaces()[0]);
    face.SetOrientationWrtSurf(wrtSurface);
    face.SetOrientation(1);
    face.InitCurvesWTData(4);
  }
  // Adopts the pointer from GetData, so the returned MekRef holds it for the caller. The reference
  // is empty when no cache is attached, which is how the tests check that a failed store left
  // nothing behind.
  MekRef<MekTessFaceDataCache> Cache(const MekFaceWTData& face) {
    return MekRef<MekTessFaceDataCache>::Adopt(face.GetData());
  }
  // The triangles as the rebuild reads them, each with its smallest corner first.
  std::vector<Triangle> TrianglesOf(const MekFaceWTData& face) {
    const unsigned* array = nullptr;
    unsigned capacity = 0, triangles = 0, strips = 0, stripVertices = 0, fans = 0, fanVertices = 0, vertices = 0;
    unsigned char oriented = 0, owned = 0;
    // The function returns a value, so ASSERT_EQ, which needs a void function, cannot be used
    // here.
    EXPECT_EQ(face.GetDataAsTriangles(array, capacity, triangles, strips, stripVertices, fans, fanVertices, vertices,
                                      oriented, owned, 0),
              S_OK);
    std::vector<Triangle> result;
    for (unsigned t = 0; t < triangles; ++t)
      result.push_back(Canonical({array[3 * t], array[3 * t + 1], array[3 * t + 2]}));
    // Strips, fans and single triangles may yield their triangles in any order. Sorting removes
    // that difference but keeps duplicates, so a triangle emitted twice still shows up in a
    // comparison.
    std::sort(result.begin(), result.end());
    return result;
  }

  SampleBody _Sample;
  MekRIXMemoryManager* _Memory = MekRIXMemoryManager::Create("MekTessBuilder");
  MekFaceWTData _Face{_Memory};
};

// Every strip of 3 to 12 points stored for display with s = -1 gives the triangles of the standard layout, each
// turned round.
TEST_F(ClassicFaceStore, TheDisplayLayoutReversesEveryTriangleOfEveryStrip) {
  for (int length = 3; length <= 12; ++length) {
    SCOPED_TRACE(length);
    // The point count stays at 12 for all lengths, enough for the longest strip, whose numbers run
    // from 0 to 11.
    const Mesh mesh{12, {{Iota(length)}}, {}, {}};
    MekFaceWTData standard(_Memory), display(_Memory);
    Face(standard);
    Face(display);
    ASSERT_EQ(Store(standard, mesh, Form::kMesh), S_OK);
    ASSERT_EQ(Store(display, mesh, Form::kDisplay), S_OK);
    std::vector<Triangle> reversed;
    for (const Triangle& t : TrianglesOf(standard)) reversed.push_back(Canonical({t[2], t[1], t[0]}));
    // Reversing swaps the last two corners of the canonical form, which can change the order:
    // (0,1,5) before (0,2,3) turns into (0,5,1) after (0,3,2). Without a second sort the lists
    // could differ although the triangles match.
    std::sort(reversed.begin(), reversed.end());
    EXPECT_EQ(TrianglesOf(display), reversed);
    EXPECT_EQ(display.TrianglesOrientedAsSurf(), 0);
    EXPECT_EQ(standard.TrianglesOrientedAsSurf(), 1);
  }
}

TEST_F(ClassicFaceStore, TheDisplayLayoutSplitsEvenStripsAndFollowsTheOldStripSwitch) {
  struct Case {
    int length;
    bool oldStrip;
    std::vector<std::vector<int>> strips;
  };
  // An odd strip is turned by reading it backwards, but an even one keeps its winding that way:
  // 3,2,1,0 starts with (3,2,1), which is the original (1,3,2). So 4 points swap the middle two,
  // and 6 become two such quads sharing points 2 and 3. With 8, the first triangle is split off
  // reversed, and the rest starts at point 1, where the winding is already opposite. The old form
  // swaps neighbours in pairs and leaves an odd last point in place, so quads are cut along the
  // other diagonal: (1,0,3) replaces (0,1,2).
  const std::vector<Case> cases = {
      {4, false, {{0, 2, 1, 3}}},
      {6, false, {{0, 2, 1, 3}, {2, 4, 3, 5}}},
      {8, false, {{2, 1, 0}, {1, 2, 3, 4, 5, 6, 7}}},
      {5, false, {{4, 3, 2, 1, 0}}},
      {5, true, {{1, 0, 3, 2, 4}}},
      {6, true, {{1, 0, 3, 2, 5, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << (c.oldStrip ? " old" : ""));
    // OldStrip is a static switch that the store consults, so it has to be set before Store and is
    // held by an object that lives for a single case.
    ScopedValue oldStrip(MekTessSwitches::OldStrip, c.oldStrip);
    MekFaceWTData face(_Memory);
    Face(face);
    ASSERT_EQ(Store(face, {12, {{Iota(c.length)}}, {}, {}}, Form::kDisplay), S_OK);
    MekRef<MekTessFaceDataCache> cache = Cache(face);
    EXPECT_EQ(StripsOf(*cache->_PolyBuffers), c.strips);
    // StripsOf reads just as many indices as the counts announce and would miss surplus ones at
    // the end. The split into 3 and 7 points needs 10 indices, two more than the strip had.
    if (c.length == 8 && !c.oldStrip) {
      EXPECT_EQ(cache->_PolyBuffers->GetStripIndices().size(), 10u);
    }
  }
}

// For s = -1 fans keep their centre and run backwards, triangles and normals turn; the cache keeps s as its
// orientation and its mark. For s = +1 everything is copied as it came.
TEST_F(ClassicFaceStore, TheDisplayLayoutKeepsItsSignAndTurnsOnlyForMinusOne) {
  // One strip, one fan and one triangle, so a single store shows how each kind is turned. The
  // fan's centre is point 2, which makes it distinguishable from a rim that merely starts at 0.
  const Mesh mesh{6, {{{0, 1, 2, 3}}}, {{{2, 0, 1, 3}}}, {{0, 1, 4}}};
  // Format 1 gives double precision in the standard layout; passing it here shows that the display
  // layout stays in single precision, with float UVs, regardless.
  const int doubles = 1;
  ASSERT_EQ(Store(_Face, mesh, Form::kDisplay, false, &doubles, true), S_OK);
  MekRef<MekTessFaceDataCache> turned = Cache(_Face);
  const MekMathPolyBuffers& buffers = *turned->_PolyBuffers;
  // Centre 2 stays in front and the rim 0, 1, 3 runs backwards, giving 2, 3, 1, 0 and, times
  // three, 6, 9, 3, 0.
  EXPECT_THAT(buffers.GetFanIndices(), ElementsAre(6, 9, 3, 0));
  EXPECT_THAT(buffers.GetIsolatedTriangles(), ElementsAre(12, 3, 0));
  EXPECT_THAT(buffers.GetStripIndices(), ElementsAre(0, 6, 3, 9));
  // Element 2 is the z component of the first normal; the unturned store below has 1 in the same
  // place.
  EXPECT_EQ(buffers.GetVertexVectors()[2], -1.0f);
  EXPECT_FALSE(buffers.IsDoublePrecision());
  EXPECT_FALSE(buffers.GetVertexFloatUVs().empty());
  EXPECT_EQ(buffers.GetOrientation(), -1);
  EXPECT_EQ(turned->GetLayoutMark(), -1);
  EXPECT_EQ(_Face.GetLayoutSign(), -1);

  MekFaceWTData kept(_Memory);
  // With the surface orientation at -1, s = -(1 x -1) = +1, so the indices are the mesh's own
  // numbers times three.
  Face(kept, -1);
  ASSERT_EQ(Store(kept, mesh, Form::kDisplay), S_OK);
  MekRef<MekTessFaceDataCache> same = Cache(kept);
  EXPECT_THAT(same->_PolyBuffers->GetFanIndices(), ElementsAre(6, 0, 3, 9));
  EXPECT_THAT(same->_PolyBuffers->GetStripIndices(), ElementsAre(0, 3, 6, 9));
  EXPECT_THAT(same->_PolyBuffers->GetIsolatedTriangles(), ElementsAre(0, 3, 12));
  EXPECT_EQ(same->_PolyBuffers->GetVertexVectors()[2], 1.0f);
  EXPECT_EQ(same->_PolyBuffers->GetOrientation(), 1);
  EXPECT_EQ(same->GetLayoutMark(), 1);
}

// The standard layout: the format's precision, one normal for a single-normal face, UVs in double precision when
// wanted, the face's own orientation and no layout mark; the buffers become the local ones.
TEST_F(ClassicFaceStore, TheStandardLayoutFollowsTheFormatAndTheFlags) {
  const Mesh mesh{4, {{{0, 1, 2, 3}}}, {}, {}};
  const int zero = 0, one = 1;
  struct Case {
    const int* format;
    bool singleNormal, uvs, doubles;
  };
  // A null format and format 0 both give single precision, and format 1 gives double. The cases
  // vary the normal and UV flags along with it.
  for (const Case& c :
       {Case{nullptr, false, false, false}, Case{&zero, true, true, false}, Case{&one, false, true, true}}) {
    SCOPED_TRACE(::testing::Message() << (c.format ? *c.format : -1) << c.singleNormal << c.uvs);
    MekFaceWTData face(_Memory);
    Face(face);
    ASSERT_EQ(Store(face, mesh, Form::kMesh, c.singleNormal, c.format, c.uvs), S_OK);
    MekRef<MekTessFaceDataCache> cache = Cache(face);
    const MekMathPolyBuffers& buffers = *cache->_PolyBuffers;
    EXPECT_EQ(buffers.IsDoublePrecision(), c.doubles);
    // Four points with three components make 12 values, and a single shared normal makes 3. UVs
    // have two components, hence 8 values in the next check.
    EXPECT_EQ(buffers.GetVertexVectors().size(), c.singleNormal ? 3u : 12u);
    EXPECT_EQ(buffers.GetVertexUVs().size(), c.uvs ? 8u : 0u);
    EXPECT_THAT(buffers.GetStripIndices(), ElementsAre(0, 3, 6, 9));
    // The expected value comes from the body's face, not from the sign s, which the display layout
    // stores here instead.
    EXPECT_EQ(buffers.GetOrientation(), _Sample._Body->GetFaces()[0]->GetOrientation());
    EXPECT_EQ(cache->GetLayoutMark(), 0);
    MekMathPolyBuffers* local = nullptr;
    ASSERT_EQ(face.GetLocalData(local), S_OK);
    // Compares addresses: the local data must be the very buffers the cache holds, not an equal
    // copy.
    EXPECT_EQ(local, &buffers);
    EXPECT_EQ(face.TrianglesOrientedAsSurf(), 1);
  }
}

// Separate records take formats 0 and 1 only, and keep plain vertex numbers.
TEST_F(ClassicFaceStore, SeparateRecordsTakeFormatsZeroAndOne) {
  const Mesh mesh{4, {}, {}, {{0, 1, 3}}};
  const int zero = 0, one = 1, other = 2;
  for (const int* format : {&zero, &one, &other}) {
    SCOPED_TRACE(*format);
    MekFaceWTData face(_Memory);
    Face(face);
    // Has to come before the store, since the setting decides which kind of cache the store
    // builds.
    face.SetCombinedCaches(false);
    // The status is kept rather than asserted at once because format 2 is expected to fail, and
    // must then leave no cache attached.
    const MekStatus status = Store(face, mesh, Form::kMesh, false, format);
    MekRef<MekTessFaceDataCache> cache = Cache(face);
    if (*format == other) {
      EXPECT_EQ(status, E_FAIL);
      EXPECT_FALSE(cache);
      continue;
    }
    ASSERT_EQ(status, S_OK);
    EXPECT_FALSE(cache->HoldsCombinedBuffers());
    EXPECT_EQ(cache->GetNbPoints(), 4);
    EXPECT_EQ(cache->_DoublePositions.empty(), *format == 0);
    // Plain numbers 0, 1, 3; the combined buffers would hold 0, 3, 9 for the same triangle.
    EXPECT_THAT(cache->_Triangles, ElementsAre(0, 1, 3));
  }
}

TEST_F(ClassicFaceStore, StoresFailWithoutFaceOrPointsOrMemoryAndAttachNothing) {
  const Mesh mesh{6, {{{0, 1, 2, 3}}}, {{{4, 0, 1, 2}}}, {{0, 1, 5}}};
  for (const Form form : {Form::kMesh, Form::kDisplay}) {
    // Never passed to Face, so the store finds no face to work on even though the mesh itself is
    // valid.
    MekFaceWTData faceless(_Memory);
    EXPECT_EQ(Store(faceless, mesh, form), E_FAIL);
    MekFaceWTData empty(_Memory);
    Face(empty);
    EXPECT_EQ(Store(empty, {0, {}, {}, {}}, form), E_FAIL);
    EXPECT_FALSE(Cache(empty));
    // A point number outside the count.
    EXPECT_EQ(Store(empty, {3, {}, {}, {{0, 1, 5}}}, form), E_FAIL);
    EXPECT_FALSE(Cache(empty));

    // The lambda reports whether the n-th allocation failure was reached. A run that returns false
    // is a store that met no failure, and it must succeed completely.
    const int failures = ForEveryFailure([&](long n) -> bool {
      MekFaceWTData face(_Memory);
      Face(face);
      // Armed after the face is set up, so the failure is aimed at the store and not at the
      // preparation. UVs are requested below so that their storage is exercised too.
      MekFailAllocation(n);
      const MekStatus status = Store(face, mesh, form, false, nullptr, true);
      const bool failed = FailureReached();
      if (failed) {
        EXPECT_EQ(status, E_OUTOFMEMORY) << n;
        EXPECT_FALSE(Cache(face)) << n;
      } else {
        EXPECT_EQ(status, S_OK);
        // The strip and the fan have 4 points each and give 2 triangles apiece; with the single
        // one that makes 5.
        EXPECT_EQ(TrianglesOf(face).size(), 5u);
      }
      return failed;
    });
    // Guards against an empty success: if no allocation had ever been made to fail, the checks for
    // E_OUTOFMEMORY would not have run.
    EXPECT_GE(failures, 2);
  }
}

// The iso form, fed by the mesher's iso lines of a torus: the cache is made with the points and keeps each line's
// points as offsets; on a face that has its cache a second store only adds the lines.
TEST_F(ClassicFaceStore, TheIsoFormKeepsTheMeshersLinesAndAddsThemToAnExistingCache) {
  // Receives the mesher's faces and does its work inside the callback, while the point and line
  // iterators are at hand. The using declaration keeps the other StoreFace overloads visible,
  // which the override would otherwise hide.
  struct IsoStore : MekTessStore {
    using MekTessStore::StoreFace;
    void StoreFace(MekGeometry* geometry, const MekTessFaceFlags&, int pointCount, MekTessPointIter* points, int,
                   MekTessStripeIter*, int, MekTessFanIter*, int, MekTessPolyIter*, int, MekTessTrianIter*,
                   int isoCount, MekTessIsoIter* lines) override {
      // Takes the first geometry that is a MekFace; once record is set, later calls return
      // immediately.
      if (record || !MekCast<MekFace>(geometry)) return;
      record = std::make_unique<MekFaceWTData>(memory);
      record->SetFace(MekCast<MekFace>(geometry));
      const int one = 1;
      status = record->StoreData(0, pointCount, points, isoCount, lines, nullptr, &one);
      int total = 0;
      // GetNbIso returns the number of lines and writes the point total of all lines into total,
      // so this call must precede the sizing of both arrays.
      expected.resize(static_cast<std::size_t>(lines->GetNbIso(total)));
      std::vector<int> counts(expected.size()), numbers(static_cast<std::size_t>(total));
      lines->GetIsoAllNuPts(counts.data(), numbers.data());
      // The numbers of all lines lie end to end, and at is the start of the current one. Counts of
      // 3 and 2 give the ranges 0 to 3 and 3 to 5, ends excluded. The step adds the current line's
      // count before moving line on.
      for (std::size_t line = 0, at = 0; line < counts.size(); at += static_cast<std::size_t>(counts[line++]))
        expected[line].assign(numbers.begin() + static_cast<long>(at),
                              numbers.begin() + static_cast<long>(at) + counts[line]);
      MekRef<MekTessFaceDataCache> made = MekRef<MekTessFaceDataCache>::Adopt(record->GetData());
      // Zero points and a null iterator are accepted here because the cache already exists; the
      // same kind of call on a face without one fails at the end of this test.
      again = record->StoreData(0, 0, nullptr, isoCount, lines, nullptr, nullptr);
      MekRef<MekTessFaceDataCache> after = MekRef<MekTessFaceDataCache>::Adopt(record->GetData());
      // The check on made keeps two null pointers from passing as the same cache.
      sameCache = made && made.Get() == after.Get();
    }
    MekRIXMemoryManager* memory = nullptr;
    std::unique_ptr<MekFaceWTData> record;
    // Both start as failures, so a callback that never gets as far as storing cannot look like a
    // success.
    MekStatus status = E_FAIL, again = E_FAIL;
    bool sameCache = false;
    std::vector<std::vector<int>> expected;
  } store;
  store.memory = _Memory;
  const SampleBody torus = MakeBuiltInBody("torus");
  MekTessSettings settings(torus._Sag);
  settings.SetCalIsopare(1);
  MekTessellate mesher(torus._Body, settings);
  mesher.Run(store);
  mesher.GetFaces(store);

  // Must stop the test if it fails, because the lines below dereference record.
  ASSERT_TRUE(store.record);
  EXPECT_EQ(store.status, S_OK);
  EXPECT_EQ(store.again, S_OK);
  EXPECT_TRUE(store.sameCache);
  ASSERT_FALSE(store.expected.empty());
  MekRef<MekTessFaceDataCache> cache = Cache(*store.record);
  // The second store passed a null format, yet the precision chosen by the first one remains.
  EXPECT_TRUE(cache->_PolyBuffers->IsDoublePrecision());
  const auto lineCount = static_cast<int>(store.expected.size());
  // Two stores of the same lines still leave the count at lineCount, so the second does not append
  // duplicates.
  EXPECT_EQ(store.record->GetNbIsoVertexLines(), lineCount);
  int count = 0;
  // Line numbers start at 1 and 0 yields null, hence the line - 1 when looking up the expected
  // points.
  EXPECT_EQ(store.record->GetIsoVertexLineIndicesBuffer(0, count), nullptr);
  for (int line = 1; line <= lineCount; ++line) {
    const MekRIXUVArray<int> numbers = store.record->GetIsoVertexLineIndicesBuffer(line, count);
    EXPECT_EQ(std::vector(numbers.get(), numbers.get() + count), store.expected[static_cast<std::size_t>(line - 1)]);
  }

  MekFaceWTData empty(_Memory);
  Face(empty);
  EXPECT_EQ(empty.StoreData(0, 0, nullptr, 0, nullptr, nullptr, nullptr), E_FAIL);
  EXPECT_FALSE(Cache(empty));
}

}  // namespace
