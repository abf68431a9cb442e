// The object builder's tessellation interface: tessellators in adapters that own them, tessellated bodies from the
// body builder, the serializers and the sag advisor, all reached through the dictionary as another library would.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/model/MekHZKTessParamAccess.h"
#include "platform/model/MekRIXTessBodyEdgeSerializer.h"
#include "platform/model/MekRIXTessBodyFaceSerializer.h"
#include "platform/model/MekRIXTessBodySerializer.h"
#include "platform/model/MekRIXTessBodyVertexSerializer.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/model/MekRIXTessParam.h"
#include "platform/model/MekRIXTessellateParam.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekIHZKTessellationItfBldr.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/body/MekIRIXTessellatorAdapters.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/frontend/MekBodyTessellator.h"
#include "tessellation/frontend/MekCellTessellator.h"
#include "tessellation/frontend/MekCurveTessellator.h"
#include "tessellation/frontend/MekSurfaceTessellator.h"
#include "tessellation/modeller/MekTessellateBodyStatic.h"

namespace {

// Checks that the tessellation builder found in the dictionary hands out working objects and that
// their lifetimes hold. Most tests get the builder from TheBuilder, held by a Held, and ask it for
// adapters, tessellated bodies or serializers made on the built-in box. Adapters are counted
// pointers that the tests release by hand; the global number of live interfaces and the null
// pointer reports show leaks and failed creations. A Held gives up one reference at scope end, so
// it has to be built in place or returned directly, never copied.
template <class Counted>
struct Held {
  // The one reference this holder gives up at its end; null is allowed and means there is nothing
  // to release.
  Counted* _Object = nullptr;
  ~Held() {
    if (_Object) _Object->Release();
  }
  // Does not test for null, so the tests assert the holder before they go through it.
  Counted* operator->() const { return _Object; }
  explicit operator bool() const { return _Object != nullptr; }
};

// The builder as a client gets it: through the dictionary entry of the object builder.
Held<MekIHZKTessellationItfBldr> TheBuilder() {
  const MekBOACreator create = MekFindInDictionary("MekRIXObjectBuilder", IID_MekIHZKTessellationItfBldr);
  // An ASSERT cannot be used in a function that returns a value, so these checks only record a
  // failure and the lines after them guard against null themselves.
  EXPECT_TRUE(create);
  MekIRIXBaseUnknown* made = create ? create() : nullptr;
  EXPECT_TRUE(made && made->IsAKindOf(IID_MekIHZKTessellationItfBldr));
  EXPECT_EQ(made ? made->GetInterface() : nullptr, MekIHZKTessellationItfBldr::MetaObject());
  // The cast rests on the IsAKindOf check above, and a null stays null. The reference made by the
  // creator passes to the holder without a further AddRef.
  return {static_cast<MekIHZKTessellationItfBldr*>(made)};
}

// A tessellator that tells when it ends.
class WatchedCurveTessellator final : public MekCurveTessellator {
 public:
  // Keeps the address of the caller's flag, so the flag has to outlive the tessellator.
  WatchedCurveTessellator(bool& ended) : MekCurveTessellator(0.1, 0.5), _Ended(&ended) {}
  // Overrides a virtual destructor, so the flag is also set when an adapter deletes the
  // tessellator through a base pointer.
  ~WatchedCurveTessellator() override { *_Ended = true; }

 private:
  bool* _Ended;
};

// Pins the descriptor's names and numbers; the strings are compared by text, not by address.
TEST(TessellationItfBldr, IsRegisteredForTheObjectBuilderWithItsDescriptor) {
  const auto builder = TheBuilder();
  ASSERT_TRUE(builder);
  const MekMetaObject* descriptor = builder->GetMetaObject();
  EXPECT_STREQ(descriptor->_Name, "MekIHZKTessellationItfBldrImpl");
  EXPECT_EQ(descriptor->_Kind, 4);
  EXPECT_STREQ(descriptor->_Served, "MekRIXObjectBuilder");
  EXPECT_STREQ(descriptor->_Domain, "Tessellation");
  EXPECT_EQ(descriptor->_Flags, 32);
  EXPECT_TRUE(builder->IsAKindOf("MekIHZKTessellationItfBldr"));
}

// Runs one set of checks over every way to create a tessellator. The two vectors are matched by
// position, so a creation call added to one needs its class at the same place in the other.
TEST(TessellationItfBldr, EachTessellatorComesInAnAdapterThatOwnsItAndAnswersItsInterface) {
  SampleBody box = MakeBuiltInBody("box");
  MekFace* face = box._Body->GetFaces().front();
  const auto builder = TheBuilder();
  // Read after the builder exists, so the builder is not part of the difference measured below.
  const long live = MekRIXVirtualItf::GetNbLive();
  std::vector<MekIRIXVirtual*> adapters{builder->CreateBodyTessellator(box._Body, 0.1, 0.5),
                                        builder->CreateCellTessellator(box._Body, 0.1, 0.5),
                                        builder->CreateCellTessellator(box._Body, face, 0.1, 0.5),
                                        builder->CreateCellTessellator(0.1, 0.5),
                                        builder->CreateCellTessellator(face, 0.1, 0.5),
                                        builder->CreateCurveTessellator(nullptr, 0.1, 0.5),
                                        builder->CreateCurveTessellator(0.1, 0.5),
                                        builder->CreateSurfaceTessellator(0.1, 0.5)};
  // Places 1 to 4 are the four overloads for cells, all of one class. The curve overload with a
  // leading null pointer, at place 5, gives the internal class, while the one at place 6 gives the
  // plain class.
  const std::vector<const MekRIXVirtualMetaClass*> classes{
      MekBodyTessellator::StaticMetaClass(),  MekCellTessellator::StaticMetaClass(),
      MekCellTessellator::StaticMetaClass(),  MekCellTessellator::StaticMetaClass(),
      MekCellTessellator::StaticMetaClass(),  MekCurveTessellatorInternal::StaticMetaClass(),
      MekCurveTessellator::StaticMetaClass(), MekSurfaceTessellator::StaticMetaClass()};
  // Each creation adds exactly one live interface: eight calls, eight more than before.
  EXPECT_EQ(MekRIXVirtualItf::GetNbLive(), live + 8);
  for (std::size_t at = 0; at < adapters.size(); ++at) {
    SCOPED_TRACE(at);
    MekIRIXVirtual* adapter = adapters[at];
    ASSERT_TRUE(adapter);
    const MekRIXItfInternalData* data = adapter->GetInternalData();
    EXPECT_EQ(data->GetBehaviour(), MekRIXItfInternalData::kOwns);
    ASSERT_TRUE(data->GetObject());
    EXPECT_EQ(data->GetObject()->GetMetaClass(), classes[at]);
    // Both curve classes are served by the same adapter, so the internal one is also expected
    // under the name MekCurveTessellator. The other classes are expected under their own names.
    const std::string_view expected =
        std::string_view(classes[at]->name).starts_with("MekCurve") ? "MekCurveTessellator" : classes[at]->name;
    EXPECT_EQ(std::string_view(adapter->GetClassDescriptor()->GetImplementation()->name), expected);
    void* same = nullptr;
    // Asking an adapter for its own interface returns the same pointer and counts it: the count
    // goes from 1 to 2, which is why the release below returns 1.
    ASSERT_EQ(adapter->QueryInterface(adapter->GetClassDescriptor()->GetIID(), &same), S_OK);
    EXPECT_EQ(same, adapter);
    EXPECT_EQ(adapter->Release(), 1);
    // Starts as a non-null pointer so that the check below shows the refused query writing null,
    // not merely leaving the variable alone.
    void* other = &same;
    // Only place 0 holds a body tessellator, so it is asked for the cell interface and the others
    // for the body interface; no adapter is asked for its own.
    const MekRIXIID foreign = at == 0 ? MekIRIXCellTessellator::kIID : MekIRIXBodyTessellator::kIID;
    EXPECT_EQ(adapter->QueryInterface(foreign, &other), E_NOINTERFACE);
    EXPECT_FALSE(other);
    EXPECT_EQ(adapter->Release(), 0);
  }
  EXPECT_EQ(MekRIXVirtualItf::GetNbLive(), live);
}

// The behaviour given to Make decides who deletes the tessellator; the watched flag shows which of
// the two happened.
TEST(TessellationItfBldr, AnOwningAdapterDeletesItsTessellatorAtItsEndAndAReferringOneDoesNot) {
  for (const int behaviour : {MekRIXItfInternalData::kOwns, MekRIXItfInternalData::kRefers}) {
    bool ended = false;
    auto* tessellator = new WatchedCurveTessellator(ended);
    MekIRIXVirtual* adapter = MekIRIXCurveTessellatorImpl::Make(tessellator, behaviour);
    ASSERT_TRUE(adapter);
    // A new adapter starts with a count of 1, so AddRef gives 2 and the first release goes back to
    // 1. The next release ends the adapter.
    EXPECT_EQ(adapter->AddRef(), 2);
    EXPECT_EQ(adapter->Release(), 1);
    adapter->Release();
    EXPECT_EQ(ended, behaviour == MekRIXItfInternalData::kOwns);
    // A referring adapter leaves the tessellator to whoever made it, here the test, which deletes
    // it only once the adapter is gone.
    if (!ended) delete tessellator;
  }
}

// Another interface that the tessellator's class serves comes in a new adapter that refers to the same tessellator:
// releasing it leaves the tessellator to the adapter that owns it.
TEST(TessellationItfBldr, AnotherInterfaceOfTheTessellatorComesInAnAdapterThatRefersToIt) {
  // Ties a second interface name to MekCurveTessellator's class. WatchedCurveTessellator declares
  // no metaclass of its own, so a query on a watched tessellator finds this interface too.
  const MekRIXItfMetaClass another({"MekITestCurveTessellator"}, MekCurveTessellator::StaticMetaClass(),
                                   &MekIRIXVirtualImplMetaClass(), &MekIRIXCurveTessellatorImpl::Make,
                                   &MekIRIXCurveTessellatorImpl::Make);
  bool ended = false;
  MekIRIXVirtual* owner =
      MekIRIXCurveTessellatorImpl::Make(new WatchedCurveTessellator(ended), MekRIXItfInternalData::kOwns);
  ASSERT_TRUE(owner);
  void* found = nullptr;
  ASSERT_EQ(owner->QueryInterface(another.GetIID(), &found), S_OK);
  auto* referring = static_cast<MekIRIXVirtual*>(found);
  ASSERT_TRUE(referring);
  EXPECT_NE(referring, owner);
  EXPECT_EQ(referring->GetInternalData()->GetObject(), owner->GetInternalData()->GetObject());
  EXPECT_EQ(referring->GetInternalData()->GetBehaviour(), MekRIXItfInternalData::kRefers);
  // The referring adapter goes first, because it does not keep the tessellator alive: once the
  // owner is released its pointer would lead to a deleted object.
  EXPECT_EQ(referring->Release(), 0);
  EXPECT_FALSE(ended);
  EXPECT_EQ(owner->Release(), 0);
  EXPECT_TRUE(ended);
}

// Makes the first allocation request fail, then the second, and so on until a creation gets
// through. If creation took three requests, runs 1 to 3 would fail and run 4 would succeed with
// its failure still pending. The loop has no other bound than that success.
TEST(TessellationItfBldr, ATessellatorOrAnAdapterWithoutMemoryIsReportedAndGivesNull) {
  SampleBody box = MakeBuiltInBody("box");
  const auto builder = TheBuilder();
  const long live = MekRIXVirtualItf::GetNbLive();
  int failures = 0;
  for (long nth = 1;; ++nth) {
    MekClearReports();
    MekFailAllocation(nth);
    MekIRIXBodyTessellator* adapter = builder->CreateBodyTessellator(box._Body, 0.1, 0.5);
    // Switched off straight after the creation, so that only the builder's call runs with a
    // failure armed. A positive result means the chosen request was never reached.
    const long left = MekFailAllocation(0);
    if (adapter) {
      EXPECT_GT(left, 0) << "made only when no request failed";
      EXPECT_EQ(MekGetReports().nullPointers, 0);
      adapter->Release();
      break;
    }
    ++failures;
    // One report per failed run, whichever request failed, and no interface left alive. When the
    // adapter is what could not be made, this still has to hold with a tessellator already built.
    EXPECT_EQ(MekGetReports().nullPointers, 1);
    EXPECT_EQ(MekRIXVirtualItf::GetNbLive(), live);
  }
  EXPECT_GE(failures, 2) << "the tessellator's requests and the adapter's";
  MekClearReports();
}

// Tessellates the same face once directly and once through an adapter, then compares what the two
// give for one edge.
TEST(TessellationItfBldr, TheAdaptersForwardToTheirTessellators) {
  SampleBody box = MakeBuiltInBody("box");
  MekFace* face = box._Body->GetFaces().front();
  MekEdge* edge = box._Body->GetEdges().front();
  const auto builder = TheBuilder();
  MekCellTessellator direct(box._Body, 0.1, 0.5);
  direct.AddFace(face);
  direct.Run();
  MekIRIXCellTessellator* cells = builder->CreateCellTessellator(box._Body, 0.1, 0.5);
  // The direct tessellator gets neither of these settings, yet the edge points are expected to be
  // equal, so the settings may not change this edge.
  cells->SetOutputMode(1);
  cells->SetStep(100);
  cells->AddFace(face);
  cells->Run();

  int count = 0, directCount = 0;
  float* floats = nullptr;
  double* doubles = nullptr;
  direct.GetEdge(edge, directCount, &floats);
  // Copied because the pointer variable is reused for the adapter's answer. Each point takes three
  // floats, so two points give six values.
  const std::vector<float> expected(floats, floats + 3 * directCount);
  cells->GetEdge(edge, count, &floats);
  ASSERT_GT(count, 1);
  EXPECT_EQ(std::vector<float>(floats, floats + 3 * count), expected);
  cells->GetEdge(edge, count, &doubles);
  // The double overload is expected to give the float value widened, which is exact, so plain
  // equality is enough.
  EXPECT_EQ(doubles[0], static_cast<double>(expected[0]));
  MekMathSetOfPointsND* points = nullptr;
  MekMathSetOfPointsND* parameters = nullptr;
  cells->GetEdge(edge, &points, &parameters);
  EXPECT_TRUE(points && parameters);

  bool isPlanar = false;
  MekRIXTessPointIter* facePoints = nullptr;
  MekRIXTessStripeIter* strips = nullptr;
  MekRIXTessFanIter* fans = nullptr;
  MekRIXTessPolyIter* polygons = nullptr;
  MekRIXTessTrianIter* triangles = nullptr;
  short orientation = 0;
  cells->GetFace(face, isPlanar, &facePoints, &strips, &fans, &polygons, &triangles, &orientation);
  EXPECT_TRUE(isPlanar);
  ASSERT_TRUE(facePoints && strips && fans && polygons && triangles);
  // A box face has four corners, so fewer than four points could not describe it.
  EXPECT_GE(facePoints->GetNbPoint(), 4);
  EXPECT_EQ(orientation, 1);
  cells->Release();

  // The curve and surface adapters leave a null curve or surface alone.
  MekClearReports();
  MekIRIXCurveTessellator* curves = builder->CreateCurveTessellator(0.1, 0.5);
  curves->AddCurve(nullptr, MekCrvLimits(0, 1));
  curves->Run();
  // An arbitrary value that a null curve must leave untouched; a zero could not be told from a
  // count that was written.
  count = 7;
  curves->GetCurve(nullptr, count, &floats);
  EXPECT_EQ(count, 7);
  curves->Release();
  MekIRIXSurfaceTessellator* surfaces = builder->CreateSurfaceTessellator(0.1, 0.5);
  surfaces->AddSurface(nullptr, MekSurLimits(0, 1, 0, 1));
  surfaces->Run();
  // Still holds the face's points from above, so it is cleared first; otherwise the check for null
  // would say nothing about the surface call.
  facePoints = nullptr;
  surfaces->GetSurface(nullptr, isPlanar, &facePoints, &strips, &fans, &polygons, &triangles);
  EXPECT_FALSE(facePoints);
  surfaces->Release();
  EXPECT_EQ(MekGetReports().Count(), 0);
}

// The static tessellated body comes from its builder, in the working mode and precision asked for.
TEST(TessellationItfBldr, AStaticTessellatedBodyKeepsTheRequestAndIsNullWithoutBody) {
  SampleBody box = MakeBuiltInBody("box");
  const auto builder = TheBuilder();
  const MekRef<MekSoftwareConfiguration> configuration = MekMakeRef<MekSoftwareConfiguration>();
  MekRIXTessellateParam request;
  request._Sag = box._Sag;
  request._Angle = 0.3;
  request._VertexUVs = 1;
  // Only the precision varies, so that it is seen to reach the body in both values and not to come
  // from a default.
  for (const int precision : {0, 1}) {
    Held<MekHZKTessBody> made{builder->CreateTessBody(box._Body, configuration.Get(), request, 2, precision)};
    ASSERT_TRUE(made) << precision;
    // A borrowed view of the object in the holder; it is not released separately.
    MekTessellateBodyStatic* const classic = made->SafeCastToMekTessellateBodyStatic();
    ASSERT_TRUE(classic) << precision;
    EXPECT_EQ(classic->GetBody(), box._Body);
    // The tessellated body only refers to the box's body, which therefore has to live longer. The
    // box is declared before the holder and so destroyed after it.
    EXPECT_FALSE(classic->OwnsBody());
    EXPECT_EQ(classic->GetWorkingMode(), 2);
    EXPECT_EQ(classic->GetPrecision(), precision);
    EXPECT_EQ(classic->GetGeomVisu(), 0);
    EXPECT_NE(classic->GetTessellator(), nullptr);
    EXPECT_EQ(classic->GetSag(), box._Sag);
    EXPECT_EQ(classic->GetParameters()->GetMaxAngle(), 0.3);
    EXPECT_EQ(classic->GetParameters()->GenerateVertexUVs(), 1);
    EXPECT_EQ(classic->GetParameters()->GetSoftwareConfiguration(), configuration.Get());
  }
  EXPECT_FALSE(builder->CreateTessBody(nullptr, configuration.Get(), request, 2, 1));
}

// Creates bodies from plain numbers, from earlier bodies and from a request, then the requests
// that must give null, and last the serializers and parameter accesses.
TEST(TessellationItfBldr, TessellatedBodiesComeFromTheBuilderOrNull) {
  SampleBody box = MakeBuiltInBody("box");
  const auto builder = TheBuilder();
  Held<MekHZKTessBody> bySag{builder->CreateTessBody(box._Body, 0.1, 1e30, 0.5)};
  ASSERT_TRUE(bySag);
  // The sag passes through a float, and 0.1 has no exact binary form: as a float it is about
  // 0.1000000015. Comparing with the double 0.1 would fail, so the expected value is narrowed the
  // same way.
  EXPECT_EQ(bySag->GetSag(), static_cast<double>(static_cast<float>(0.1)));
  // The call names neither count, so 2 and 3 are what this overload fills in by itself.
  EXPECT_EQ(bySag->GetTessParam()._NbIsoU, 2);
  EXPECT_EQ(bySag->GetTessParam()._NbIsoV, 3);
  EXPECT_EQ(bySag->GetTessParam()._Step, static_cast<float>(1e30));

  MekListPtrMekRIXTessBody earlier;
  earlier.Append(nullptr);
  earlier.Append(bySag._Object);
  Held<MekHZKTessBody> fromList{builder->CreateTessBody(box._Body, earlier)};
  ASSERT_TRUE(fromList) << "the null entry is skipped";
  EXPECT_EQ(fromList->GetSag(), bySag->GetSag());
  Held<MekHZKTessBody> fromOne{builder->CreateTessBody(box._Body, bySag._Object)};
  EXPECT_TRUE(fromOne);
  MekRIXTessParam request;
  request._Sag = 0.2f;
  Held<MekHZKTessBody> fromRequest{builder->CreateTessBody(box._Body, request)};
  EXPECT_TRUE(fromRequest);

  // Runs that fail.
  MekListPtrMekRIXTessBody none;
  // A list holding only a null entry offers no earlier body to take settings from, unlike the list
  // above, whose second entry is usable.
  none.Append(nullptr);
  EXPECT_FALSE(builder->CreateTessBody(box._Body, none));
  // The cast picks the overload that takes an earlier body.
  EXPECT_FALSE(builder->CreateTessBody(box._Body, static_cast<MekHZKTessBody*>(nullptr)));
  EXPECT_FALSE(builder->CreateTessBody(nullptr, request));
  EXPECT_FALSE(builder->CreateTessBody(nullptr, 0.1, 1e30, 0.5));

  MekFace* face = box._Body->GetFaces().front();
  MekEdge* edge = box._Body->GetEdges().front();
  MekVertex* vertex = box._Body->GetVertices().front();
  // Serializers are not counted, so they are deleted through unique_ptr. Being declared after the
  // holder of the tessellated body, they are destroyed before the object they were made from.
  std::unique_ptr<MekRIXTessBodySerializer> whole(builder->CreateTessBodySerializer(*bySag._Object));
  std::unique_ptr<MekRIXTessBodyFaceSerializer> ofFace(builder->CreateTessBodyFaceSerializer(*bySag._Object, *face));
  std::unique_ptr<MekRIXTessBodyEdgeSerializer> ofEdge(builder->CreateTessBodyEdgeSerializer(*bySag._Object, *edge));
  std::unique_ptr<MekRIXTessBodyVertexSerializer> ofVertex(
      builder->CreateTessBodyVertexSerializer(*bySag._Object, *vertex));
  ASSERT_TRUE(whole && ofFace && ofEdge && ofVertex);
  EXPECT_EQ(whole->GetBody(), box._Body);
  // Six faces with two triangles each give 12.
  EXPECT_EQ(whole->GetNbTriangles(), 12);
  std::unique_ptr<MekHZKTessParamAccess> byCategory(builder->CreateTessParamAccess(MekRIXScaleNormal));
  std::unique_ptr<MekHZKTessParamAccess> byFactory(builder->CreateTessParamAccess(box._Factory.get(), nullptr));
  EXPECT_TRUE(byCategory && byFactory);
}

}  // namespace
