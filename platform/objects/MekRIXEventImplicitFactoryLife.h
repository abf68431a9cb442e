#pragma once

#include "platform/system/MekRIXVirtual.h"

class MekGeoFactory;

// Hears of the life of every geometric factory. A listener is registered from its construction to its destruction,
// and may end or unregister while an event is dispatched: it then hears no more.
class MekRIXEventImplicitFactoryLife : public MekRIXVirtual {
 public:
  MekRIXEventImplicitFactoryLife();
  MekRIXEventImplicitFactoryLife(const MekRIXEventImplicitFactoryLife&) = delete;
  MekRIXEventImplicitFactoryLife& operator=(const MekRIXEventImplicitFactoryLife&) = delete;
  virtual ~MekRIXEventImplicitFactoryLife();

  // The factory is ending: its objects are still there. The reason is 0 for the end of the factory.
  virtual void Closing(MekGeoFactory* /*factory*/, short /*reason*/) {}

  // Tells every registered listener; the factory calls it first thing in its destructor.
  static void FireClosing(MekGeoFactory* factory, short reason);

 protected:
  // Stops hearing events before the destructor does.
  void Unregister();

 private:
  bool _Registered = false;
};
