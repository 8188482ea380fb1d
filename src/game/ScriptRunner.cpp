// The headless input script: parsing and running.
//
// Sections: parsing, running, the commands.

#include "game/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "frame/AutoFade.h"
#include "game/SceneRegistry.h"
#include "game/ScriptWalk.h"
#include "game/Trace.h"
#include "net/WebServer.h"
#include "platform/sdk/Sdks.h"

namespace {

/// A number of seconds (non-negative, finite); false when the text is not one.
bool ParseSeconds(const std::string& text, double& out) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The empty text needs its own test, because strtod stops at once on it and *end is already the
  // terminator. Trailing characters fail, so "5s" is refused, as are "nan", "inf", negative values
  // and anything above 86400. `out` keeps its old value on failure, which preserves a caller's
  // default.
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > 86400.0) {
    return false;
  }
  out = value;
  return true;
}

/// A seed of the random source: a whole number 0..4294967295 in decimal.
bool ParseSeed(const std::string& text, std::uint32_t& out) {
  // Digits alone are allowed because strtoull would accept a sign and wrap "-1" to a huge value.
  // Ten digits cannot overflow 64 bits, so the range test that follows is reliable: 4294967295
  // passes and 4294967296 does not.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (value > 0xFFFFFFFFull) return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

std::string LinePrefix(int line) { return "line " + std::to_string(line) + ": "; }

/// Fingers a script may use.
constexpr int kMaxFinger = 9;

/// A screen coordinate in pixels (finite, within a generous range off the screen).
bool ParsePixel(const std::string& text, float& out) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The same whole-text test as in ParseSeconds, but negative values are allowed so that a finger
  // can slide off the screen.
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value < -100000.0 || value > 100000.0) {
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

/// A finger id 0..kMaxFinger.
bool ParseFinger(const std::string& text, int& out) {
  // Exactly one character is accepted, so "07" and "-1" fail.
  if (text.size() != 1 || text[0] < '0' || text[0] > '0' + kMaxFinger) {
    return false;
  }
  out = text[0] - '0';
  return true;
}

/// Do the arguments from `first` on all parse as pixels?
bool ArePixels(const std::vector<std::string>& args, std::size_t first) {
  // With `first` past the last argument the loop does not run and the answer is true. That is how
  // "release 0", which gives no coordinates, gets through.
  float unused = 0.0f;
  for (std::size_t i = first; i < args.size(); ++i) {
    if (!ParsePixel(args[i], unused)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// ---- parsing ---------------------------------------------------------------------------------

std::vector<std::string> ScriptRunner::Tokenize(std::string_view line, int lineNumber) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string token;
    // A quote is special only at the start of a token; inside a bare word it is an ordinary
    // character. "" in quotes gives an empty token, which a bare word cannot do.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          token += line[i++];
        } else {
          token += c;
        }
      }
      if (!closed) {
        throw ScriptError(LinePrefix(lineNumber) + "a quote is not closed");
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        token += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::vector<ScriptCommand> ScriptRunner::Parse(std::string_view text) {
  std::vector<ScriptCommand> commands;
  int lineNumber = 0;
  std::size_t start = 0;
  // The bound is <= so that the last line is handled without a closing newline. `start` then
  // becomes size + 1 and ends the loop; a text that does end in a newline yields one more empty
  // line, which is skipped.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const std::size_t first = line.find_first_not_of(" \t\r");
    // A # starts a comment only as the first non-blank character; later in a line it belongs to an
    // argument. Blank lines are still counted, so that error messages give the right line.
    if (first == std::string_view::npos || line[first] == '#') {
      continue;
    }
    std::vector<std::string> tokens = Tokenize(line, lineNumber);
    ScriptCommand command;
    command.m_iLine = lineNumber;
    // front() exists because the line was just found to hold a non-blank character.
    command.m_strVerb = tokens.front();
    command.m_lArgs.assign(tokens.begin() + 1, tokens.end());

    const std::string& verb = command.m_strVerb;
    const std::size_t argc = command.m_lArgs.size();
    double seconds = 0.0;
    // The branches below check the arguments and throw the values away; the commands parse the
    // text again when they run. Each verb needs a branch here and one in Execute. A mistake
    // anywhere in the script is thus reported before its first command runs.
    bool ok = false;
    if (verb == "wait") {
      if (argc == 1) {
        // One argument is either a plain time or "idle". "wait shown" without a name fails here.
        ok = ParseSeconds(command.m_lArgs[0], seconds) || command.m_lArgs[0] == "idle";
      } else if (argc >= 1 && argc <= 3) {
        const std::string& what = command.m_lArgs[0];
        const bool needsTarget = what == "shown" || what == "tappable" || what == "scene";
        // maxAt is the index of the optional time limit. "wait shown Shop 5" has it at 2, after
        // the target, while "wait idle 5" has it at 1.
        const std::size_t maxAt = needsTarget ? 2 : 1;
        ok = (needsTarget || what == "idle") && argc >= maxAt && argc <= maxAt + 1 &&
             (argc == maxAt || ParseSeconds(command.m_lArgs[maxAt], seconds));
      }
    } else if (verb == "tap" || verb == "label") {
      ok = argc == 1;
    } else if (verb == "type") {
      ok = argc == 2;
    } else if (verb == "back" || verb == "restart") {
      ok = argc == 0;
    } else if (verb == "seed") {
      std::uint32_t seed = 0;
      ok = argc == 1 && ParseSeed(command.m_lArgs[0], seed);
    } else if (verb == "press" || verb == "move" || verb == "release") {
      int finger = 0;
      // The three-argument form is finger, x, y. Only release may leave out the point, and then
      // the finger lifts where it is.
      ok = (argc == 3 || (verb == "release" && argc == 1)) && ParseFinger(command.m_lArgs[0], finger) &&
           ArePixels(command.m_lArgs, 1);
    } else if (verb == "drag") {
      // The count is tested first; the iterator range of four arguments after it would run past
      // the end of a shorter list.
      ok = argc == 5 && ParseSeconds(command.m_lArgs[4], seconds) &&
           ArePixels({command.m_lArgs.begin(), command.m_lArgs.begin() + 4}, 0);
    } else if (verb == "sdk") {
      // Just the number of words is checked here. Their meaning is judged at run time by
      // SetFromScript, so a wrong sdk line fails when it is reached and not while parsing.
      ok = argc >= 2;
    } else if (verb == "walk") {
      ok = (argc == 1 || argc == 2) && scriptwalk::ParseGoal(command.m_lArgs[0]).has_value() &&
           (argc == 1 || ParseSeconds(command.m_lArgs[1], seconds));
    } else {
      throw ScriptError(LinePrefix(lineNumber) + "unknown command \"" + verb + "\"");
    }
    if (!ok) {
      throw ScriptError(LinePrefix(lineNumber) + "bad arguments for \"" + verb + "\"");
    }
    commands.push_back(std::move(command));
  }
  return commands;
}

// ---- running ---------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(std::function<void()> frame, float frameDt, Trace& trace,
                           std::function<bool()> isStopped)
    : m_fnFrame(std::move(frame)),
      m_fFrameDt(frameDt),
      m_kTrace(trace),
      m_fnIsStopped(std::move(isStopped)),
      m_kDriver(frameDt) {
  // The host runs the frames, so that each one is traced and paced.
  m_kDriver.SetAutoStep(false);
}

// Runs the commands in order and ends at the first failure, leaving its text in m_strError.
// Outcome::Stopped means the host ended the run.
ScriptRunner::Outcome ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
  m_strError.clear();
  for (const ScriptCommand& command : commands) {
    if (m_fnIsStopped()) {
      return Outcome::Stopped;
    }
    if (!Execute(command)) {
      // A command also returns false when it was cut short by a stop, so the stop is asked again
      // here; otherwise closing the game during a wait would count as a script failure.
      return m_fnIsStopped() ? Outcome::Stopped : Outcome::Failed;
    }
  }
  return m_fnIsStopped() ? Outcome::Stopped : Outcome::Done;
}

bool ScriptRunner::Fail(const ScriptCommand& command, std::string_view reason) {
  // Repeats the command with its arguments quoted, then the reason, so the message shows what ran.
  // It returns false so that callers can write `return Fail(...)` or `x || Fail(...)`.
  m_strError = LinePrefix(command.m_iLine) + command.m_strVerb;
  for (const std::string& arg : command.m_lArgs) {
    m_strError += " " + Trace::Quote(arg);
  }
  m_strError += ": " + std::string(reason);
  return false;
}

bool ScriptRunner::WaitUntil(const std::function<bool()>& done, double seconds) {
  // Rounded up, so the limit is never cut short: 0.05 s at 0.04 s a frame is 1.25, which gives 2
  // frames.
  const long frames = std::lround(std::ceil(seconds / static_cast<double>(m_fFrameDt)));
  for (long i = 0; i < frames; ++i) {
    // Tested before the frame, so a condition that already holds costs no frame. The last test
    // after the loop covers the final frame, and with 0 seconds it is the only one.
    if (done()) {
      return true;
    }
    if (m_fnIsStopped()) {
      return false;
    }
    m_fnFrame();
  }
  return done();
}

void ScriptRunner::WaitFor(double seconds) {
  // Rounded to the nearest frame, unlike WaitUntil: the same 0.05 s at 0.04 s a frame runs 1 frame
  // here. A time under half a frame runs none.
  const long frames = std::lround(seconds / static_cast<double>(m_fFrameDt));
  for (long i = 0; i < frames && !m_fnIsStopped(); ++i) {
    m_fnFrame();
  }
}

// ---- the commands ----------------------------------------------------------------------------

bool ScriptRunner::Execute(const ScriptCommand& command) {
  // Relies on Parse having checked the verb and its arguments. The indexing is not guarded and the
  // results of the parse helpers are ignored below, so a command built by hand must follow the
  // same rules.
  const std::vector<std::string>& args = command.m_lArgs;
  const std::string& verb = command.m_strVerb;

  if (verb == "wait") {
    double seconds = kDefaultWaitSeconds;
    if (args.size() == 1 && args[0] != "idle") {
      ParseSeconds(args[0], seconds);
      WaitFor(seconds);
      return true;
    }
    const std::string& what = args[0];
    // Must match the position Parse uses for the time limit; without one the default limit stays
    // in `seconds`.
    const std::size_t maxAt = what == "idle" ? 1 : 2;
    if (args.size() > maxAt) {
      ParseSeconds(args[maxAt], seconds);
    }
    std::function<bool()> done;
    if (what == "shown") {
      // The conditions capture `args` by reference, which holds because WaitUntil finishes before
      // this function returns.
      done = [this, &args] { return m_kDriver.IsShown(args[1]); };
    } else if (what == "tappable") {
      done = [this, &args] { return static_cast<bool>(m_kDriver.CanTap(args[1])); };
    } else if (what == "scene") {
      done = [&args] { return engine::SceneManager::GetActiveSceneName() == args[1]; };
    } else {
      // Idle means that no request is running and none is queued. A server client that does not
      // exist yet counts as idle.
      done = [] {
        return !WebServer::HasInstance() ||
               (!WebServer::Instance().GetIsRequesting() && WebServer::Instance().GetQueuedCount() == 0);
      };
    }
    return WaitUntil(done, seconds) || Fail(command, "gave up waiting");
  }
  if (verb == "tap") {
    // CanTap gives the reason why a widget cannot be reached, which makes a better message than a
    // tap that goes nowhere.
    if (const engine::ui::UiDriver::Result can = m_kDriver.CanTap(args[0]); !can) {
      return Fail(command, can.error);
    }
    // Taken before the tap, because the frame that delivers it may remove the object. Afterwards
    // the reference tells whether the object is still there, which decides what the tap record
    // must show.
    const engine::Ref<engine::GameObject> target(engine::GameObject::FindIncludingInactive(args[0]));
    if (const engine::ui::UiDriver::Result tapped = m_kDriver.Tap(args[0]); !tapped) {
      return Fail(command, tapped.error);
    }
    // Tap queues the input and this frame delivers it, so the record can be checked only
    // afterwards.
    m_fnFrame();
    const engine::ui::UiSystem& ui = engine::ui::UiSystem::Get();
    // A widget that its own tap removes (a popup's last tap closes it) takes the record of
    // the tap with it: then the tapped object must be gone as well.
    const bool delivered = ui.GetLastTapFrame() == engine::Time::FrameCount() &&
                           (target ? ui.GetLastTapObject() == target.Get() : ui.GetLastTapObject() == nullptr);
    if (!delivered) {
      return Fail(command, "the tap was not delivered");
    }
    return true;
  }
  if (verb == "type") {
    if (const engine::ui::UiDriver::Result typed = m_kDriver.Type(args[0], args[1]); !typed) {
      return Fail(command, typed.error);
    }
    m_fnFrame();
    return true;
  }
  if (verb == "back") {
    m_kDriver.PressBack();
    m_fnFrame();
    return true;
  }
  if (verb == "restart") {
    AutoFade::LoadLevel(SceneRegistry::kLoginScene);
    // One frame is run and the scene change is not awaited. A script that needs the new scene
    // follows with "wait scene LoginScene".
    m_fnFrame();
    return true;
  }
  if (verb == "seed") {
    std::uint32_t seed = 0;
    ParseSeed(args[0], seed);
    // The random state and the fixed step are reset together, and no frame is run, so the next
    // command starts directly from this state.
    engine::Random::InitState(seed);
    engine::Time::ResetFixedStep();
    return true;
  }
  if (verb == "press" || verb == "move" || verb == "release" || verb == "drag") {
    return ExecuteTouch(command);
  }
  if (verb == "walk") {
    return ExecuteWalk(command);
  }
  if (verb == "sdk") {
    // An empty string means success; otherwise the text becomes the reason in the failure message.
    const std::string error = platform::sdk::SetFromScript(args);
    return error.empty() || Fail(command, error);
  }
  // label
  const std::optional<std::string> text = m_kDriver.ReadLabel(args[0]);
  // An absent label is a failure, while a label with empty text is a valid result and is traced.
  if (!text) {
    return Fail(command, "no label there");
  }
  m_kTrace.Label(args[0], *text);
  return true;
}

bool ScriptRunner::ExecuteWalk(const ScriptCommand& command) {
  // The stick is held with finger 0 at a point of the stage's free screen area and pushed
  // a fixed reach from there in the direction the walk asks for.
  static constexpr engine::Vector2 kStickBase{540.0f, 300.0f};
  // A direction of (1, 0) puts the finger at (660, 300), and (0, -1) puts it at (540, 180).
  static constexpr float kStickReach = 120.0f;
  const std::vector<std::string>& args = command.m_lArgs;
  double seconds = kDefaultWaitSeconds;
  if (args.size() == 2) ParseSeconds(args[1], seconds);
  // The walk needs finger 0 for itself; a finger left down by an earlier press would be taken for
  // the stick and dragged away.
  if (engine::Input::IsFingerDown(0)) return Fail(command, "finger 0 is already down");
  // The goal is dereferenced without a test because Parse accepted the same text.
  scriptwalk::Walker walker(*scriptwalk::ParseGoal(args[0]));
  // At least one step is made, so "walk" with a limit of 0 still asks the walker once.
  const long frames = std::max(1L, std::lround(seconds / static_cast<double>(m_fFrameDt)));
  // Lifts the finger where it is and runs a frame to deliver the release, so the next command
  // finds finger 0 free. If the finger is already up, no frame is spent.
  const auto letGo = [this] {
    if (const engine::Touch* touch = engine::Input::FindTouch(0)) {
      engine::Input::QueueTouchRelease(0, touch->position);
      m_fnFrame();
    }
  };
  for (long i = 0; i < frames; ++i) {
    if (m_fnIsStopped()) return false;
    // The walker is asked anew before each frame, so the direction follows the character as it
    // moves. Reached is tested before impossible and wins if both are set.
    const scriptwalk::Stick stick = walker.Next();
    if (stick.isReached) {
      letGo();
      return true;
    }
    if (stick.isImpossible) {
      letGo();
      return Fail(command, stick.reason);
    }
    // A zero direction is treated like idle: the stick is let go, not held at its centre. The next
    // real direction has to press it again.
    if (stick.isIdle || (stick.direction.x == 0.0f && stick.direction.y == 0.0f)) {
      if (engine::Input::FindTouch(0) != nullptr) {
        engine::Input::QueueTouchRelease(0, engine::Input::FindTouch(0)->position);
      }
    } else if (engine::Input::FindTouch(0) == nullptr) {
      // The first frame of a push just puts the finger down at the base; the direction takes
      // effect from the next frame, as a move away from that point.
      engine::Input::QueueTouchPress(0, kStickBase);
    } else {
      engine::Input::QueueTouchMove(0, {kStickBase.x + stick.direction.x * kStickReach,
                                        kStickBase.y + stick.direction.y * kStickReach});
    }
    m_fnFrame();
  }
  letGo();
  return Fail(command, "gave up walking");
}

bool ScriptRunner::ExecuteTouch(const ScriptCommand& command) {
  const std::vector<std::string>& args = command.m_lArgs;
  const std::string& verb = command.m_strVerb;
  if (verb == "drag") {
    engine::Vector2 from{};
    engine::Vector2 to{};
    double seconds = 0.0;
    ParsePixel(args[0], from.x);
    ParsePixel(args[1], from.y);
    ParsePixel(args[2], to.x);
    ParsePixel(args[3], to.y);
    ParseSeconds(args[4], seconds);
    if (engine::Input::IsFingerDown(0)) {
      return Fail(command, "finger 0 is already down");
    }
    // Press, moves and release each get a frame of their own, so the game sees a real gesture and
    // not a jump within one frame.
    engine::Input::QueueTouchPress(0, from);
    m_fnFrame();
    // At least one move is made, even for 0 seconds. A drag of 0.5 s at 0.1 s a frame makes 5
    // moves and takes 7 frames with the press and the release.
    const long moves = std::max(1L, std::lround(seconds / static_cast<double>(m_fFrameDt)));
    for (long i = 1; i <= moves; ++i) {
      if (m_fnIsStopped()) {
        return false;
      }
      // Counting from 1 to `moves` makes the last step exactly 1, so the finger reaches the end
      // point before it lifts. From x 100 to 200 in 5 moves it passes 120, 140, 160, 180 and 200.
      const float t = static_cast<float>(static_cast<double>(i) / static_cast<double>(moves));
      engine::Input::QueueTouchMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      m_fnFrame();
    }
    engine::Input::QueueTouchRelease(0, to);
    m_fnFrame();
    return true;
  }
  int finger = 0;
  ParseFinger(args[0], finger);
  const bool down = engine::Input::IsFingerDown(finger);
  // A press needs the finger up, while a move or release needs it down. A script that loses track
  // of its fingers fails here with a clear reason.
  if (verb == "press") {
    if (down) {
      return Fail(command, "finger " + args[0] + " is already down");
    }
  } else if (!down) {
    return Fail(command, "finger " + args[0] + " is not down");
  }
  engine::Vector2 at{};
  if (args.size() == 3) {
    ParsePixel(args[1], at.x);
    // The branch below serves a release without a point: the finger lifts where it was last seen.
    ParsePixel(args[2], at.y);
  } else if (const engine::Touch* touch = engine::Input::FindTouch(finger)) {
    at = touch->position;
  }
  if (verb == "press") {
    engine::Input::QueueTouchPress(finger, at);
  } else if (verb == "move") {
    engine::Input::QueueTouchMove(finger, at);
  } else {
    engine::Input::QueueTouchRelease(finger, at);
  }
  // One frame per command, so two presses in a row reach the game in successive frames, with the
  // first finger still down during the second.
  m_fnFrame();
  return true;
}
