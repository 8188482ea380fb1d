#pragma once

namespace platform {

/// Something that completes on a later frame (an HTTP exchange, a download).
/// Step functions of the engine can wait on it; it is polled, never called back.
class IAsyncOperation {
 public:
  virtual ~IAsyncOperation() = default;
  /// True once the operation has finished, successfully or not.
  virtual bool IsDone() const = 0;
};

}  // namespace platform
