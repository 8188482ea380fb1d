#pragma once
// A counter raised for the length of a scope.

namespace engine {

/// Adds one to `counter` for its lifetime and takes it back on the way out, also when an
/// exception leaves the scope. Passes that call user code (the frame, the tween update,
/// a callback list) count themselves with it, so that what they iterate is freed only
/// once the outermost pass has returned.
class ScopedCounter {
 public:
  explicit ScopedCounter(int& counter) : m_rCounter(counter) { ++m_rCounter; }
  ~ScopedCounter() { --m_rCounter; }
  ScopedCounter(const ScopedCounter&) = delete;
  ScopedCounter& operator=(const ScopedCounter&) = delete;

 private:
  int& m_rCounter;
};

}  // namespace engine
