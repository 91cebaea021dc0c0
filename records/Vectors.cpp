// The small vector family and the colour records: constructors store their
// arguments unconverted; assignment copies component-wise.
#include "VexaOgreAppGLTF/Records.h"

OSGVec2b::OSGVec2b() {}
// An argument is narrowed to unsigned char at the call, before this constructor sees it: with
// 8-bit chars, 256 is stored as 0 and -1 as 255.
OSGVec2b::OSGVec2b(unsigned char vx, unsigned char vy) : x(vx), y(vy) {}
// Self-assignment needs no guard here or in the operators below, since each component is then
// overwritten with its own value.
OSGVec2b& OSGVec2b::operator=(const OSGVec2b& o) { x = o.x; y = o.y; return *this; }

OSGVec3b& OSGVec3b::operator=(const OSGVec3b& o) { x = o.x; y = o.y; z = o.z; return *this; }
// Components are listed by hand, so a field added to the type must be added here too, or
// assignment leaves its old value in place.
OSGVec4b& OSGVec4b::operator=(const OSGVec4b& o) { x = o.x; y = o.y; z = o.z; w = o.w; return *this; }
OSGVec2s& OSGVec2s::operator=(const OSGVec2s& o) { x = o.x; y = o.y; return *this; }
OSGVec3s& OSGVec3s::operator=(const OSGVec3s& o) { x = o.x; y = o.y; z = o.z; return *this; }

OSGVec4s::OSGVec4s() {}
OSGVec4s::OSGVec4s(short vx, short vy, short vz, short vw) : x(vx), y(vy), z(vz), w(vw) {}
OSGVec4s& OSGVec4s::operator=(const OSGVec4s& o) { x = o.x; y = o.y; z = o.z; w = o.w; return *this; }

OSGVec2UI::OSGVec2UI() {}
// A negative int wraps at the call: with 32-bit ints, -1 arrives as 4294967295.
OSGVec2UI::OSGVec2UI(unsigned int vx, unsigned int vy) : x(vx), y(vy) {}
OSGVec2UI& OSGVec2UI::operator=(const OSGVec2UI& o) { x = o.x; y = o.y; return *this; }

OSGVec4UI::OSGVec4UI() {}
OSGVec4UI::OSGVec4UI(unsigned int vx, unsigned int vy, unsigned int vz, unsigned int vw) : x(vx), y(vy), z(vz), w(vw) {}
OSGVec4UI& OSGVec4UI::operator=(const OSGVec4UI& o) { x = o.x; y = o.y; z = o.z; w = o.w; return *this; }

OSGVec2f::OSGVec2f() {}
OSGVec2f::OSGVec2f(float vx, float vy) : x(vx), y(vy) {}
OSGVec2f& OSGVec2f::operator=(const OSGVec2f& o) { x = o.x; y = o.y; return *this; }

OSGVec3f::OSGVec3f() {}
// Doubles passed here lose precision beyond 24 significant bits: 16777217.0 is stored as 16777216.
OSGVec3f::OSGVec3f(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
OSGVec3f& OSGVec3f::operator=(const OSGVec3f& o) { x = o.x; y = o.y; z = o.z; return *this; }

OSGVec4f::OSGVec4f() {}
OSGVec4f::OSGVec4f(float vx, float vy, float vz, float vw) : x(vx), y(vy), z(vz), w(vw) {}
OSGVec4f& OSGVec4f::operator=(const OSGVec4f& o) { x = o.x; y = o.y; z = o.z; w = o.w; return *this; }

OSGVec2d& OSGVec2d::operator=(const OSGVec2d& o) { x = o.x; y = o.y; return *this; }

// Starts at the origin, whereas the empty default constructors in this group assign nothing, so
// their components should be set before they are read.
OSGVec3d::OSGVec3d() : x(0.0), y(0.0), z(0.0) {}
OSGVec3d::OSGVec3d(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}
OSGVec3d& OSGVec3d::operator=(const OSGVec3d& o) { x = o.x; y = o.y; z = o.z; return *this; }

OSGVec4d& OSGVec4d::operator=(const OSGVec4d& o) { x = o.x; y = o.y; z = o.z; w = o.w; return *this; }

QKColor& QKColor::operator=(const QKColor& o) { r = o.r; g = o.g; b = o.b; a = o.a; return *this; }

namespace GLTFUtils {

VXColorValve::VXColorValve() {}
// Channels are not clamped: a red of 1.5 stays 1.5.
VXColorValve::VXColorValve(float vr, float vg, float vb, float va) : r(vr), g(vg), b(vb), a(va) {}
VXColorValve& VXColorValve::operator=(const VXColorValve& o) { r = o.r; g = o.g; b = o.b; a = o.a; return *this; }

} // namespace GLTFUtils
