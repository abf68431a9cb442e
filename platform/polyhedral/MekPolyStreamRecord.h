#pragma once

#include <cstdint>
#include <map>

#include "platform/polyhedral/MekPolyRefCounted.h"
#include "platform/system/MekBaseUnknown.h"

// What the writer of a stream of polyhedral bodies knows of the objects it has written: each under a tag of its own,
// so that later records can name an object by its tag instead of writing it again. Holds no reference on them.
class MekPolyStreamRecord {
 public:
  bool Knows(const MekPolyRefCounted* object) const { return _Tags.contains(object); }
  // 0 for an object it does not know.
  std::uint32_t GetTag(const MekPolyRefCounted* object) const {
    const auto found = _Tags.find(object);
    return found == _Tags.end() ? 0 : found->second;
  }
  // A tag that no object of the stream has yet: 1, 2, 3 and on.
  std::uint32_t GenerateTag() { return ++_LastTag; }
  // Files the object under the tag; an object already known keeps its first tag.
  void Record(const MekPolyRefCounted* object, std::uint32_t tag) { _Tags.emplace(object, tag); }

 private:
  std::map<const MekPolyRefCounted*, std::uint32_t> _Tags;
  std::uint32_t _LastTag = 0;
};

// What the reader of such a stream has rebuilt, by the writer's tags. It holds a reference on each object, so that
// the objects outlive the reading for whoever asks the record.
class MekPolyUnstreamRecord {
 public:
  // Files the object under the tag, in place of an earlier one; a null object is not filed.
  void Record(std::uint32_t tag, MekPolyRefCounted* object) {
    if (object) _Objects.insert_or_assign(tag, MekRef<MekPolyRefCounted>(object));
  }
  // Borrowed: no reference is taken. Null for a tag it does not know.
  MekPolyRefCounted* Find(std::uint32_t tag) const {
    const auto found = _Objects.find(tag);
    return found == _Objects.end() ? nullptr : found->second.Get();
  }
  std::size_t GetCount() const { return _Objects.size(); }

 private:
  std::map<std::uint32_t, MekRef<MekPolyRefCounted>> _Objects;
};
