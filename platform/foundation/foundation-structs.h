// The structures NSValue wraps, with the platform's layouts and encodings.
// Each row of VEXA_NSVALUE_STRUCTS names the structure, its encoding, the
// NSValue class method that wraps one and the method that unwraps it.
#pragma once

#include <stdint.h>

#include "platform/foundation-string.h"  // NSRange

struct CGPoint {
  double x, y;
};
struct CGSize {
  double width, height;
};
// Nested rather than four loose doubles, so its encoding nests the CGPoint and CGSize encodings
// too.
struct CGRect {
  CGPoint origin;
  CGSize size;
};
struct CGVector {
  double dx, dy;
};
struct CGAffineTransform {
  double a, b, c, d, tx, ty;
};
struct NSDirectionalEdgeInsets {
  double top, leading, bottom, trailing;
};
// Sixteen doubles, 128 bytes; SCNMatrix4 has the same shape in floats and takes 64, so the two
// cannot be copied over each other.
struct CATransform3D {
  double m[16];
};
struct CLLocationCoordinate2D {
  double latitude, longitude;
};
// Encoded as qiIq: 8 + 4 + 4 + 8 = 24 bytes. The two 32-bit fields sit together, so no padding
// arises before epoch.
struct CMTime {
  int64_t value;
  int32_t timescale;
  uint32_t flags;
  int64_t epoch;
};
struct CMTimeRange {
  CMTime start, duration;
};
// Two ranges of two times each, 4 * 24 = 96 bytes, the largest struct here after CATransform3D.
struct CMTimeMapping {
  CMTimeRange source, target;
};
// Integers, unlike CGSize: 8 bytes in all, encoded ii.
struct CMVideoDimensions {
  int32_t width, height;
};
struct MKCoordinateSpan {
  double latitudeDelta, longitudeDelta;
};
struct SCNMatrix4 {
  float m[16];
};
struct SCNVector3 {
  float x, y, z;
};
struct SCNVector4 {
  float x, y, z, w;
};
struct UIEdgeInsets {
  double top, left, bottom, right;
};
struct UIOffset {
  double horizontal, vertical;
};

// The user passes a macro X taking four arguments, and it is expanded once per row. The selectors
// are spelled out because they cannot be derived from the struct name: CLLocationCoordinate2D is
// wrapped by valueWithMKCoordinate:, and NSDirectionalEdgeInsets loses its NS. The encoding's tag
// can differ as well, as _NSRange does for NSRange.
#define VEXA_NSVALUE_STRUCTS(X)                                                                               \
  X(NSRange, "{_NSRange=QQ}", "valueWithRange:", "rangeValue")                                                \
  X(CGAffineTransform, "{CGAffineTransform=dddddd}", "valueWithCGAffineTransform:", "CGAffineTransformValue") \
  X(CGPoint, "{CGPoint=dd}", "valueWithCGPoint:", "CGPointValue")                                             \
  X(CGRect, "{CGRect={CGPoint=dd}{CGSize=dd}}", "valueWithCGRect:", "CGRectValue")                            \
  X(CGSize, "{CGSize=dd}", "valueWithCGSize:", "CGSizeValue")                                                 \
  X(CGVector, "{CGVector=dd}", "valueWithCGVector:", "CGVectorValue")                                         \
  X(NSDirectionalEdgeInsets, "{NSDirectionalEdgeInsets=dddd}", "valueWithDirectionalEdgeInsets:",             \
    "directionalEdgeInsetsValue")                                                                             \
  X(CATransform3D, "{CATransform3D=dddddddddddddddd}", "valueWithCATransform3D:", "CATransform3DValue")       \
  X(CLLocationCoordinate2D, "{CLLocationCoordinate2D=dd}", "valueWithMKCoordinate:", "MKCoordinateValue")     \
  X(CMTime, "{CMTime=qiIq}", "valueWithCMTime:", "CMTimeValue")                                               \
  X(CMTimeMapping, "{CMTimeMapping={CMTimeRange={CMTime=qiIq}{CMTime=qiIq}}{CMTimeRange={CMTime=qiIq}{CMTime=qiIq}}}", \
    "valueWithCMTimeMapping:", "CMTimeMappingValue")                                                          \
  X(CMTimeRange, "{CMTimeRange={CMTime=qiIq}{CMTime=qiIq}}", "valueWithCMTimeRange:", "CMTimeRangeValue")     \
  X(CMVideoDimensions, "{CMVideoDimensions=ii}", "valueWithCMVideoDimensions:", "CMVideoDimensionsValue")     \
  X(MKCoordinateSpan, "{MKCoordinateSpan=dd}", "valueWithMKCoordinateSpan:", "MKCoordinateSpanValue")         \
  X(SCNMatrix4, "{SCNMatrix4=ffffffffffffffff}", "valueWithSCNMatrix4:", "SCNMatrix4Value")                   \
  X(SCNVector3, "{SCNVector3=fff}", "valueWithSCNVector3:", "SCNVector3Value")                                \
  X(SCNVector4, "{SCNVector4=ffff}", "valueWithSCNVector4:", "SCNVector4Value")                               \
  X(UIEdgeInsets, "{UIEdgeInsets=dddd}", "valueWithUIEdgeInsets:", "UIEdgeInsetsValue")                       \
  X(UIOffset, "{UIOffset=dd}", "valueWithUIOffset:", "UIOffsetValue")
