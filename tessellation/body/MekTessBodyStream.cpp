// The stream of a tessellated body. The writer puts the token on the body as an attribute, saves the body while the
// token-keyed cache travels with a save, and takes the attribute off again; the reader loads the body, takes the token
// back from the attribute and builds the tessellated body over the caches the load filed under it.

#include "tessellation/body/MekTessBodyStream.h"

#include <string>
#include <vector>

#include "platform/model/MekHZKTessBody.h"
#include "platform/model/MekTessCacheStreamSwitch.h"
#include "platform/stream/MekIRIXObjects.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekScopeExit.h"
#include "platform/system/MekUnicodeString.h"
#include "platform/topology/MekBody.h"
#include "tessellation/body/MekTessBody.h"
#include "tessellation/body/MekTessBodyStreamAttribute.h"

namespace {

// The body's attribute of the class when it is the only one, else null.
MekTessBodyStreamAttribute* SingleAttributeOf(const MekBody& body) {
  const std::vector<MekRIXAttribute*> found = body.GetAttributes(MekTessBodyStreamAttribute::MekRIXAttrIdSecureInit());
  return found.size() == 1 ? dynamic_cast<MekTessBodyStreamAttribute*>(found.front()) : nullptr;
}

bool HasAnyAttribute(const MekBody& body) {
  return !body.GetAttributes(MekTessBodyStreamAttribute::MekRIXAttrIdSecureInit()).empty();
}

// Puts a new attribute holding the token on the body; the body holds the only reference. Null when none can be made.
MekTessBodyStreamAttribute* PutNewAttribute(MekBody& body, const MekTessParamToken& token) {
  if (HasAnyAttribute(body)) return nullptr;
  auto* made = new (std::nothrow) MekTessBodyStreamAttribute(token);
  if (!made) return nullptr;
  const MekStatus attached = body.AttachAttribute(*made);
  made->Release();
  return MekSucceeded(attached) ? made : nullptr;
}

MekStatus Save(MekRIXStream& stream, const MekBody& body) {
  const MekBody* const list[] = {&body};
  MekTessCacheStreamSwitch::EnableStreaming();
  const MekScopeExit off([] { MekTessCacheStreamSwitch::DisableStreaming(); });
  return MekIRIXObjectsSave(stream, list);
}

}  // namespace

MekStatus MekTessBodyStreamWrite(MekRIXStream& stream, MekHZKTessBody* tessBody) {
  MekBody* body = tessBody ? tessBody->GetBody() : nullptr;
  if (!body) return E_FAIL;
  const MekTessParamToken& token = tessBody->GetTessToken();

  MekTessBodyStreamAttribute* attribute = SingleAttributeOf(*body);
  if (attribute && !(attribute->GetToken() == token)) {
    body->RemoveAttribute(attribute);
    attribute = nullptr;
  }
  if (!attribute) attribute = PutNewAttribute(*body, token);
  if (!attribute) return E_FAIL;
  const MekScopeExit remove([&] { body->RemoveAttribute(attribute); });
  return Save(stream, *body);
}

MekStatus MekTessBodyStreamRead(MekRIXStream& stream, MekHZKTessBody*& tessBody) {
  tessBody = nullptr;
  MekIRIXLoadedBody loaded;
  const MekStatus result = MekIRIXObjectsLoad(stream, loaded);
  MekBody* body = MekSucceeded(result) && loaded._Objects.size() == 1 ? loaded._Objects.front() : nullptr;
  if (loaded._Container && body)
    if (MekTessBodyStreamAttribute* attribute = SingleAttributeOf(*body)) {
      const MekTessParamToken token = attribute->GetToken();
      body->RemoveAttribute(attribute);
      tessBody = new MekTessBody(std::move(loaded._Container), body, token);
    }
  if (loaded._Container) MekCloseRIXContainer(loaded._Container);
  return tessBody ? result : E_FAIL;
}

MekStatus MekPolyStreamTessBody(const MekUnicodeString& path, MekHZKTessBody* tessBody) {
  const std::string characters = path.ConvertToChar();
  if (characters.empty()) return 1;
  MekRIXStream stream(characters.c_str(), MekRIXStream::kWriteFile, 0, nullptr);
  const MekStatus written = MekTessBodyStreamWrite(stream, tessBody);
  const MekStatus closed = stream.Close();
  return MekSucceeded(written) && MekFailed(closed) ? E_FAIL : written;
}

MekStatus MekPolyUnstreamTessBody(const MekUnicodeString& path, MekHZKTessBody*& tessBody) {
  tessBody = nullptr;
  const std::string characters = path.ConvertToChar();
  if (characters.empty()) return 1;
  MekRIXStream stream(characters.c_str(), MekRIXStream::kReadFile, 0, nullptr);
  return MekTessBodyStreamRead(stream, tessBody);
}
