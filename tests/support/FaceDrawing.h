#pragma once

#include <string>

class MekTessFace;

// Writes the contours of a face, in (u, v), as an SVG file. Finished contours are grey, polygons still to triangulate
// yellow, and any that run clockwise red; each point is labelled with its type. The two axes are scaled separately.
void DrawFace(const MekTessFace& face, const std::string& path);
