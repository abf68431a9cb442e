/*
 * Names the numbers that switch algorithm changes on, held in one signed 16-bit type. A change is
 * reached when the configuration's level is equal to or above its own, so levels work by order and
 * not as separate flags: raising a configuration to 3050 also reaches every lower number.
 * GetKvdRIXLevel answers 7000 and no level declared here is higher, so a configuration at the
 * running level reaches them all.
 */
#pragma once

#include <cstdint>

// A behaviour level. Each change of an algorithm has one, and is active in every configuration at or above it.
// Levels are stored with models: a value never changes.
using MekRIXLevel = std::int16_t;

// The generations of the mesher.
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_0001 = 100;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_0002 = 200;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_0003 = 300;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_0004 = 400;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_0005 = 500;
// These three repeat the numbers of 0002 to 0004, so a comparison cannot tell the two names apart:
// a configuration at 300 reaches both names for 300 and neither for 400.
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_0002_LVL1 = 200;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_0003_LVL1 = 300;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_0004_LVL1 = 400;

// A configuration at 500 has the five generations but none of the three changes from here to 800.
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_RatioParamCylinderCriter = 600;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Disc_RemoveUselessPoints = 700;
inline constexpr MekRIXLevel MekRIXVersionLevel_VariousXtv_DeployConfigL09QX2 = 800;

// Releases. A few fixes are active only between two of them.
inline constexpr MekRIXLevel MekRIXVersionLevel_RIXLq1a = 2000;
// A fix limited to a span of releases needs two comparisons: with a start at 2010 and an end
// before 2100, levels 2010 and 2020 have it, while 2000 and 2100 do not.
inline constexpr MekRIXLevel MekRIXVersionLevel_RIXLq1b = 2010;
inline constexpr MekRIXLevel MekRIXVersionLevel_RIXLq1c = 2020;
inline constexpr MekRIXLevel MekRIXVersionLevel_RIXLq2a = 2100;
inline constexpr MekRIXLevel MekRIXVersionLevel_RIXLq2b = 2110;
inline constexpr MekRIXLevel MekRIXVersionLevel_RIXLq2c = 2120;

// Single fixes.
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_RemFictPtRuledSurface = 3000;
// A configuration at 3010 has this fix and the one at 3000, but not the one at 3020.
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Fix_RemFictifPt = 3010;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_RemFictPtRuledSurface_Lq3a = 3020;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Fix_BarreConf = 3030;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Fix_BarreConf_2 = 3040;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_NOMergeVertexPoint = 3050;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_BestTestInRemoveBarreStepMin = 3060;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_MoreAccurate2DIntersection = 3070;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Alter_NarrowReg = 3080;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_AddTestTrianMono = 3090;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Add_SplitTriEdge = 3100;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_DetectThinFacesWithStepMin = 3110;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_DiscretPNurbs = 3120;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_EdgeCurve_SetPComplexity = 3130;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Fill_Contour = 3140;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Fix_InfLoop_TrianDec = 3150;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Fix_Recadrage = 3160;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Fix_RempPoint = 3170;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_Fix_SplitNonMonotonic = 3180;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_MergePointSurVertexNonManifold = 3190;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_NoBoundingIsopar = 3200;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_OutOfSag = 3210;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_VertexInFace = 3220;
inline constexpr MekRIXLevel MekRIXVersionLevel_Tess_XScaleCompliance = 3230;

// The same number as GetKvdRIXLevel answers, but written separately: changing one leaves the other
// as it is.
inline constexpr MekRIXLevel MekRIXVersionLevel_TessCodeL17QX4_1 = 7000;

// The level of the running software.
constexpr MekRIXLevel GetKvdRIXLevel() { return 7000; }
