#pragma once

#include "platform/model/MekHZKTessBody.h"
#include "platform/polyhedral/MekIPolyBodyAttributes.h"

// The attributes of a poly body made from a tessellated body: they keep the tessellated body (one reference), so
// that it can be found back from the poly body, and answer for it.
class MekTessPolyBodyAttributes final : public MekPolyBodyBaseAttributes {
 public:
  static constexpr MekPolyClassID kClassID =
      MekPolyClassID::Make(0x45DCB30C, 0x6169, 0x44D9, {0xAF, 0xD3, 0xBF, 0x09, 0x08, 0xB3, 0xC2, 0x42});

  MekTessPolyBodyAttributes(MekPolyBody& polyBody, MekHZKTessBody& tessBody);

  // The attributes as this class when their identifier says so, else null.
  static MekTessPolyBodyAttributes* Cast(MekIPolyBodyAttributes* attributes);

  MekHZKTessBody& GetTessBody() const { return *_TessBody; }

  // The tag of the tessellated body's modeller body; 0 without one.
  MekStatus GetID(unsigned int& id) const override;
  MekStatus GetSag(double& sag) const override;
  // The factory of the modeller body, or null.
  MekStatus GetPointer(void*& object) const override;
  // A new MekTessPolyBodyStreamer, for the caller to delete; E_OUTOFMEMORY with null without memory.
  MekStatus GetStreamer(MekIPolyBodyStreamer*& streamer) const override;
  bool IsShareable() const override { return true; }
  std::size_t GetSizeInBytes() const override { return sizeof(MekTessPolyBodyAttributes); }
  MekPolyClassID GetClassID() const override { return kClassID; }

 private:
  ~MekTessPolyBodyAttributes() override = default;

  MekRef<MekHZKTessBody> _TessBody;
};
