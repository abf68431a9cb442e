// The split of a boundary bar at a delta vertex.
//
//        c                  c
//       / \                /|\        The triangle t = (c, a, b) on bar ab becomes (c, a, p) and the new triangle
//      /   \      ->      / | \       (c, p, b) is appended; a triangle running (c, b, a) becomes (c, p, a) and the
//     a-----b            a--p--b      new one (c, b, p). Either way both halves keep t's winding.
//
// The per-vertex triangle lists find t without searching the mesh: the first triangle of a's list that b's list also
// holds. The lists are then relinked: b now meets the new triangle instead of t, p meets both halves, c the new one
// too. Consecutive deltas on one bar split the half next to b again, so the bar becomes a, p1, p2, ..., b.

#include "tessellation/rebuild/MekTessDeltaInsertion.h"

#include "platform/system/MekRIXOutput.h"

MekStatus MekTessDeltaInsertion::AddDelta(unsigned* triangles, unsigned triangleCapacity, int newVertex,
                                          int& lastTriangle, int a, int b, MekRawCollint* lists, unsigned listCount,
                                          const MekTessDeltaMessages& messages) {
  if (!lists || !triangles) return E_FAIL;
  const auto inRange = [listCount](int vertex) { return vertex >= 0 && static_cast<unsigned>(vertex) < listCount; };
  const bool roomForTriangle = lastTriangle >= -1 && static_cast<long long>(lastTriangle) + 1 < triangleCapacity;
  if (!inRange(a) || !inRange(b) || !inRange(newVertex) || !roomForTriangle) {
    MekRIXOutput::GetOut() << messages._NotValidSize << '\n';
    return E_FAIL;
  }
  const auto warn = [&messages] {
    MekRIXOutput::GetOut() << messages._NonManifold << '\n';
    return S_OK;
  };
  MekRawCollint& aList = lists[a];
  MekRawCollint& bList = lists[b];
  if (a == b || aList.IsEmpty()) return warn();

  int split = -1;
  int placeInB = 0;
  for (const int t : aList) {
    if (t < 0 || static_cast<unsigned>(t) >= triangleCapacity) continue;
    if ((placeInB = bList.Locate(t)) != 0) {
      split = t;
      break;
    }
  }
  if (split < 0) return warn();

  unsigned* corners = triangles + 3 * static_cast<std::size_t>(split);
  int third = -1;
  for (int k = 0; k < 3 && third < 0; ++k)
    if (static_cast<int>(corners[k]) != a && static_cast<int>(corners[k]) != b) third = k;
  if (third < 0 || !inRange(static_cast<int>(corners[third]))) return warn();
  const unsigned c = corners[third];
  const bool forward =
      static_cast<int>(corners[(third + 1) % 3]) == a && static_cast<int>(corners[(third + 2) % 3]) == b;

  const int added = ++lastTriangle;
  unsigned* addedCorners = triangles + 3 * static_cast<std::size_t>(added);
  const auto p = static_cast<unsigned>(newVertex);
  const auto ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);
  if (forward) {
    corners[0] = c, corners[1] = ua, corners[2] = p;
    addedCorners[0] = c, addedCorners[1] = p, addedCorners[2] = ub;
  } else {
    corners[0] = c, corners[1] = p, corners[2] = ua;
    addedCorners[0] = c, addedCorners[1] = ub, addedCorners[2] = p;
  }
  bList[placeInB] = added;
  lists[newVertex].Append(split);
  lists[newVertex].Append(added);
  lists[c].Append(added);
  return S_OK;
}
