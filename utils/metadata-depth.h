// Bounds the native recursion of walks that follow references in metadata.
//
// A hostile image can make such a walk endless: a TypeSpec whose signature
// names itself, TypeRefs whose resolution scopes name each other, a value
// type whose field instantiates an ever deeper instance of it. The walks
// call one another (a signature names a class, the class's field names a
// signature, ...), so one thread-local count of the guarded frames on the
// stack serves them all: each walk enters a MetadataDepthGuard and, when the
// guard reports too_deep(), stops with an explicit error of its own kind
// instead of recursing further.
#pragma once

namespace vexa {

// Far deeper than any well-formed type needs, far shallower than a thread's
// stack allows (a guarded frame stands for a handful of native frames).
inline constexpr int kMaxMetadataDepth = 200;

class MetadataDepthGuard {
 public:
  MetadataDepthGuard() noexcept : too_deep_(++depth() > kMaxMetadataDepth) {}
  ~MetadataDepthGuard() { --depth(); }
  MetadataDepthGuard(const MetadataDepthGuard&) = delete;
  MetadataDepthGuard& operator=(const MetadataDepthGuard&) = delete;

  bool too_deep() const { return too_deep_; }

 private:
  static int& depth() {
    static thread_local int count = 0;
    return count;
  }
  bool too_deep_;
};

}  // namespace vexa
