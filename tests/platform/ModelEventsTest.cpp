/*
 * Exercises the object model and the events of a factory. Binder classes are registered in a
 * dictionary by component and interface name, then found again through the id name they answer.
 * Witness listeners record what a factory tells them when a component is removed or the factory
 * itself ends, and some of them leave or destroy another listener during the call. The dictionary
 * and the current query session outlast a single call, so the tests filter by name or compare with
 * the state they found.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/attribute/MekIRIXDomainBinder.h"
#include "platform/geometry/MekGeoFactory.h"
#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekRIXEventImplicitFactoryLife.h"
#include "platform/objects/MekRIXEventRemoveComponent.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekIRIXSession.h"
#include "samples/BuiltInBodies.h"

namespace {

using ::testing::ElementsAre;

// A binder extension of the kind the cache attributes register, one class for each id name.
template <const char* kIdName>
class Binder final : public MekIRIXDomainBinder {
 public:
  static MekIRIXBaseUnknown* Create() { return ToCreateBOA(new Binder, *MekIRIXDomainBinder::MetaObject()); }
  const MekMetaObject* GetMetaObject() const override {
    // The component name is the id name plus Ext, so TestSecondAttributeId gives
    // TestSecondAttributeIdExt, the name its creator is registered under below.
    return fct_RetrieveMetaObject((std::string(kIdName) + "Ext").c_str(), 4, MekIRIXDomainBinder::MetaObject(), kIdName,
                                  "Tessellation", 32);
  }
  const char* GetAttrIdName() const override { return kIdName; }
};

// Named arrays are needed because a string literal cannot be a template argument for a const char*
// parameter.
constexpr char kFirstId[] = "TestFirstAttributeId";
constexpr char kSecondId[] = "TestSecondAttributeId";

// An object of another interface, which a binder creator must refuse to hand out.
class Stranger final : public MekIRIXBaseUnknown {
 public:
  // With no base metaobject, its ancestry never reaches MekIRIXDomainBinder.
  const MekMetaObject* GetMetaObject() const override { return fct_RetrieveMetaObject("TestStranger", 4, nullptr); }
};

TEST(ObjectModel, MetaObjectsAreOnePerNameAndKnowWhatTheyExtend) {
  const MekMetaObject* binder = MekIRIXDomainBinder::MetaObject();
  const MekMetaObject* extension = fct_RetrieveMetaObject("TestExt", 4, binder, "TestId", "Tessellation", 32);
  // The name alone decides: the null base and zero flags of this second call are ignored, and the
  // checks below still see the values given first.
  EXPECT_EQ(fct_RetrieveMetaObject("TestExt", 0, nullptr), extension);
  EXPECT_STREQ(extension->_Name, "TestExt");
  EXPECT_STREQ(extension->_Served, "TestId");
  EXPECT_STREQ(extension->_Domain, "Tessellation");
  EXPECT_EQ(extension->_Flags, 32);
  EXPECT_TRUE(extension->IsAKindOf("MekIRIXDomainBinder") && !extension->IsAKindOf("Other"));

  EXPECT_EQ(ToCreateBOA(nullptr, *binder), nullptr);
  EXPECT_EQ(ToCreateBOA(new Stranger, *binder), nullptr);
}

TEST(ObjectModel, TheDictionaryFindsBindersByTheirIdName) {
  // This creator skips the ToCreateBOA check and yields an object that is no binder. Being
  // registered first, it stands among the candidates that the binder lookup below has to get past.
  EXPECT_TRUE(MekFillDictionary("TestStrangerExt", "MekIRIXDomainBinder",
                                [] { return static_cast<MekIRIXBaseUnknown*>(new Stranger); }));
  EXPECT_TRUE(MekFillDictionary("TestFirstAttributeIdExt", "MekIRIXDomainBinder", &Binder<kFirstId>::Create));
  EXPECT_TRUE(MekFillDictionary("TestSecondAttributeIdExt", "MekIRIXDomainBinder", &Binder<kSecondId>::Create));
  // A component and interface pair that is already taken is refused, and the first creator stays
  // in place, as the lookup two lines down confirms.
  EXPECT_FALSE(MekFillDictionary("TestSecondAttributeIdExt", "MekIRIXDomainBinder", &Binder<kFirstId>::Create));
  EXPECT_FALSE(MekFillDictionary("TestNull", "MekIRIXDomainBinder", nullptr));
  EXPECT_EQ(MekFindInDictionary("TestSecondAttributeIdExt", "MekIRIXDomainBinder"), &Binder<kSecondId>::Create);
  EXPECT_EQ(MekFindInDictionary("TestSecondAttributeIdExt", "OtherInterface"), nullptr);

  std::vector<std::string> names;
  for (const auto& [component, creator] : MekListDictionary("MekIRIXDomainBinder"))
    if (component.starts_with("Test")) names.push_back(component);
  // The order is that of registration; sorted by name, TestStrangerExt would come last.
  EXPECT_THAT(names, ElementsAre("TestStrangerExt", "TestFirstAttributeIdExt", "TestSecondAttributeIdExt"));

  MekIRIXDomainBinder* binder = MekFindDomainBinder(kSecondId);
  ASSERT_NE(binder, nullptr);
  EXPECT_STREQ(binder->GetAttrIdName(), kSecondId);
  EXPECT_STREQ(binder->IsA(), "TestSecondAttributeIdExt");
  EXPECT_EQ(binder->GetInterface(), MekIRIXDomainBinder::MetaObject());
  // The lookup hands over the only reference, so the caller must release it.
  EXPECT_EQ(binder->Release(), 0);
  EXPECT_EQ(MekFindDomainBinder("TestUnboundId"), nullptr);
}

// Records each removal it hears of, with what the component still answers; it may leave, or end another listener,
// while it is told.
class RemovalWitness final : public MekRIXEventRemoveComponent {
 public:
  RemovalWitness(MekGeoFactory& factory, int type) : MekRIXEventRemoveComponent(factory, type) {}

  void ComponentLife(MekIRIXObject* component) override {
    // The tag must still lead to this very component during the call; -1 in the record means that
    // it no longer did.
    _Heard.push_back(component->GetFactory()->FindObjectFromTag(component->GetPersistentTag()) == component
                         ? component->GetPersistentTag()
                         : -1);
    // Recording comes first, so a listener that leaves still keeps the removal that made it leave.
    if (_LeavesAfterOne) Unregister();
    if (_Ends) _Ends.reset();
  }

  std::vector<int> _Heard;
  bool _LeavesAfterOne = false;
  std::unique_ptr<RemovalWitness> _Ends;
};

TEST(FactoryEvents, RemovalsReachTheListenersOfTheirTypeWhileReadable) {
  SampleBody box = MakeBuiltInBody("box");
  MekGeoFactory& factory = *box._Factory;
  RemovalWitness cells(factory, MekCellType), faces(factory, MekFaceType), leaving(factory, MekCellType);
  leaving._LeavesAfterOne = true;
  auto* ended = new RemovalWitness(factory, MekCellType);
  // From here faces owns this listener and destroys it during the first removal, while the factory
  // is still telling its listeners. The raw pointer must not be used after that.
  faces._Ends.reset(ended);

  MekFace* face = box._Body->GetFaces()[0];
  MekEdge* edge = box._Body->GetEdges()[0];
  // Tags and surface are read up front, because the cells cannot be asked once they are removed.
  const int faceTag = face->GetPersistentTag(), edgeTag = edge->GetPersistentTag();
  const MekGeometry* surface = face->GetSurface();
  factory.Remove(face);
  factory.Remove(edge);
  factory.Remove(surface);
  // A face counts as a cell, so cells hears both the face and the edge, while faces hears only the
  // face. The surface is no cell and reaches neither.
  EXPECT_THAT(cells._Heard, ElementsAre(faceTag, edgeTag));
  EXPECT_THAT(faces._Heard, ElementsAre(faceTag));
  EXPECT_THAT(leaving._Heard, ElementsAre(faceTag));
  EXPECT_EQ(leaving.GetFactory(), nullptr);
  EXPECT_EQ(factory.FindObjectFromTag(faceTag), nullptr);
  box._Body = nullptr;
}

class ClosingWitness final : public MekRIXEventImplicitFactoryLife {
 public:
  void Closing(MekGeoFactory* factory, short reason) override {
    // The address is kept as an integer because it is compared after the factory is gone, when the
    // pointer itself may no longer be used.
    _Closed.push_back(reinterpret_cast<std::uintptr_t>(factory));
    _Reasons.push_back(reason);
    // Each closing overwrites this flag, so a test must read it before another factory ends.
    _ObjectsLeft = factory->FindObjectFromTag(1) != nullptr;
    if (_LeavesAtOnce) Unregister();
  }

  std::vector<std::uintptr_t> _Closed;
  std::vector<short> _Reasons;
  bool _ObjectsLeft = false, _LeavesAtOnce = false;
};

TEST(FactoryEvents, TheEndOfAFactoryIsToldFirstAndTheRemovalListenersLetGo) {
  ClosingWitness staying, leaving;
  leaving._LeavesAtOnce = true;
  auto factory = std::make_unique<MekGeoFactory>();
  const auto closed = reinterpret_cast<std::uintptr_t>(factory.get());
  // Gives the factory an object for the witness to find under tag 1 while it closes.
  factory->CreatePlane(MekMathAxis());
  RemovalWitness outliving(*factory, MekCellType);
  factory.reset();
  EXPECT_THAT(staying._Closed, ElementsAre(closed));
  EXPECT_THAT(staying._Reasons, ElementsAre(0));
  EXPECT_TRUE(staying._ObjectsLeft);
  // The listener outlives its factory and must not keep pointing at it, or its own destructor
  // would have a dead factory to deal with.
  EXPECT_EQ(outliving.GetFactory(), nullptr);

  { const MekGeoFactory second; }
  // Closing witnesses are not tied to one factory: staying hears this one too, while leaving
  // dropped out during the first.
  EXPECT_EQ(staying._Closed.size(), 2u);
  EXPECT_EQ(leaving._Closed.size(), 1u);
}

TEST(FactoryEvents, ARenewedTagFindsTheObjectUnderItsNewTagOnly) {
  SampleBody box = MakeBuiltInBody("box");
  MekFace& face = *box._Body->GetFaces()[0];
  const int old = face.GetPersistentTag();
  const int renewed = box._Factory->RenewTag(face);
  EXPECT_NE(renewed, old);
  EXPECT_EQ(face.GetPersistentTag(), renewed);
  EXPECT_EQ(box._Factory->FindObjectFromTag(renewed), &face);
  // The old tag is dropped and does not remain as an alias.
  EXPECT_EQ(box._Factory->FindObjectFromTag(old), nullptr);
  for (const int mode : {7, 8}) EXPECT_EQ(face.GetContainer(1, mode), box._Factory.get());
}

TEST(QuerySessions, LastUntilANewOneStarts) {
  MekIRIXSession* current = MekRIXQuerySession();
  EXPECT_EQ(MekRIXQuerySession(), current);
  MekIRIXSession* next = MekRIXStartNewQuerySession();
  EXPECT_NE(next, current);
  EXPECT_EQ(MekRIXQuerySession(), next);
  // The replaced session is still read here, so starting a new one must not destroy it. Numbers
  // are compared relatively, since sessions may have been started before this test.
  EXPECT_EQ(next->GetNumber(), current->GetNumber() + 1);
}

}  // namespace
