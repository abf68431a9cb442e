/*
 * Holds the outcome of testing one segment, where the reason alone decides success. Zone, object
 * and object number are details that a criterion fills in separately, and setting an object does
 * not reject anything.
 */
#pragma once

// The verdict of a criterion on one segment: it starts successful, and a rejection records why.
class MekTessCheckResult {
 public:
  // The two plain zones combine as bits: 1 for the second and 2 for the first give 3 for both.
  enum ZoneFailing { kNoZone = 0, kSecondZone = 1, kFirstZone = 2, kBothZones = 3, kSurfaceZone = 4 };
  enum class Object { kCurve = 0, kPCurve = 1, kSurface = 2, kNone = 3 };
  enum class Reason { kZone = 0, kAngle = 1, kStep = 2, kTangent = 3, kNone = 4 };
  static constexpr int kNoObjectNumber = -1;

  void Initialize() { *this = {}; }

  bool IsSuccessful() const { return _Reason == Reason::kNone; }
  Reason GetReason() const { return _Reason; }
  ZoneFailing GetFailingZone() const { return _FailingZone; }
  Object GetObject() const { return _Object; }
  int GetObjectNumber() const { return _ObjectNumber; }

  // Giving a reason rejects the segment.
  void SetReasonIsZone(ZoneFailing zone) {
    // Other reasons leave the zone untouched, so it describes the rejection only when the reason
    // is kZone.
    _FailingZone = zone;
    _Reason = Reason::kZone;
  }
  void SetReasonIsAngle() { _Reason = Reason::kAngle; }
  void SetReasonIsStep() { _Reason = Reason::kStep; }
  void SetReasonIsTangent() { _Reason = Reason::kTangent; }

  void SetObjectIsACurve() { _Object = Object::kCurve; }
  void SetObjectIsAPCurve() { _Object = Object::kPCurve; }
  void SetObjectIsASurface() { _Object = Object::kSurface; }
  void SetObjectNumber(int number) { _ObjectNumber = number; }

 private:
  Reason _Reason = Reason::kNone;
  ZoneFailing _FailingZone = kNoZone;
  Object _Object = Object::kNone;
  int _ObjectNumber = kNoObjectNumber;
};
