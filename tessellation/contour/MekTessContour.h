#pragma once

class MekTessContour {
 public:
  // --- Construction, links and the bar chain ---

  // --- Editing ---

  // --- Splitting bars and cutting by a bar ---

  // --- Cutting along iso lines ---

  // --- Joining inner edges, vertices and edge points ---

  // --- Convexity and monotony ---

  // --- Triangulation ---

  // --- Strips, fans and flips ---

 private:
};
