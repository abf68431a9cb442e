#pragma once

// The kinds that MekIRIXObject::IsATypeOf tells apart. An object answers to its own kind and to the more general ones.
enum MekGeometricType : int {
  MekCurveType = 0x3000002,
  MekSplineCurveType = 0x3210004,  // sampled like a curve with a knot vector
  MekCircleType = 0x3310004,
  MekEllipseType = 0x3320004,
  MekEdgeCurveType = 0x3400003,
  MekLineType = 0x3500003,
  MekNurbsCurveType = 0x3600003,
  MekPCurveType = 0x3700003,
  MekPCircleType = 0x3710004,
  MekPEllipseType = 0x3720004,
  MekPLineType = 0x3740004,
  MekPNurbsType = 0x3750004,
  MekPSplineType = 0x3770004,
  MekSupportedCurveType = 0x3a00003,
  MekHelixType = 0x3b00003,

  MekPointType = 0x4000002,
  MekGatheredPointType = 0x4200003,
  MekPointOnCurveType = 0x4300003,
  MekPointOnSurfaceType = 0x4400003,

  MekSurfaceType = 0x6000002,
  MekCanonicalSurfaceType = 0x6050004,  // cylinder, sphere, cone and torus, but not the plane
  MekCylinderType = 0x6051005,
  MekSphereType = 0x6052005,
  MekConeType = 0x6053005,
  MekTorusType = 0x6054005,
  MekBlendSurfaceType = 0x6060004,
  MekNurbsSurfaceType = 0x6070004,
  MekPlaneType = 0x6090004,
  MekRevolutionSurfaceType = 0x60a0004,
  MekConeLikeSurfaceType = 0x60b0004,
  MekSweepSurfaceType = 0x60c0004,
  MekTabulatedSurfaceType = 0x60d0004,
  MekOffsetSurfaceType = 0x60e0004,
  MekBlendBaseSurfaceType = 0x60f0004,  // what underlies a blend surface
  MekRuledBaseSurfaceType = 0x6100004,  // what underlies a ruled surface
  MekTransformedSurfaceType = 0x6120004,
  MekRuledSurfaceType = 0x6160004,
  MekGriddedSurfaceType = 0x6190004,

  MekBodyType = 0x8000004,
  MekCellType = 0x8010004,
  MekVertexType = 0x8010005,
  MekEdgeType = 0x8011005,
  MekFaceType = 0x8012005,
  MekVolumeType = 0x8013005,
  MekDomainType = 0x8100003,
  MekVertexLoopType = 0x8102005,
  MekLoopType = 0x8112005,

  MekGeoPolyPointType = 0x9000003,
  MekGeoPolyCurveType = 0x9100003,
  MekGeoPolyCurveOnSurfaceType = 0x9120004,
  MekGeoPolySurfaceType = 0x9200003,
};

// What stands behind a body or a cell: exact geometry, or geometry that is already polyhedral.
enum MekImplementationType : int {
  MekClassicImplementation = 0,
  MekPolyBodyImplementation = 430,
  MekPolyEdgeImplementation = 432,
  MekPolyFaceImplementation = 433,
};
