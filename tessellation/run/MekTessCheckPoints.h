/*
 * Holds only constants: the mesher's name, which the operator's HasOmbrixExtension passes on, the
 * number of a check point and the labels of the stages.
 */
#pragma once

// The names under which the mesher and its stages are known to the platform's record and replay.

inline constexpr const char* strTessellate = "MekTessellate";

inline constexpr unsigned kRunCheckPointId = 0x4000100;

inline constexpr const char* ChkRun = "Run";
inline constexpr const char* ChkCompute = "Compute";
inline constexpr const char* ChkDiscretizeVertices = "AfterDiscretizeVertices";
inline constexpr const char* ChkDiscretizeEdges = "AfterDiscretizeEdges";
inline constexpr const char* ChkDiscretizeInitFaces = "AfterDiscretizeInitFaces";
inline constexpr const char* ChkDiscretizeFaces = "DiscretizeFaces";
inline constexpr const char* ChkDiscretizeFace = "DiscretizeFace";
inline constexpr const char* ChkDiscretEdgeOutput = "Face_Run_BeforeTakeIntCont";
// Here and in the next line the text differs from the constant's name, so look for a label by its
// text.
inline constexpr const char* ChkDiscretize = "AfterSampler";
inline constexpr const char* ChkMesher = "AfterRun";
inline constexpr const char* ChkRegularizeTriangles = "AfterRegularize";
