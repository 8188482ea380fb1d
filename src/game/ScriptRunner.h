#pragma once
// The headless input script: a text of commands, one per line, that plays the game as a
// player would, through the UI by object path, with bounded waits.
//
// Sections:
//   ScriptError   - a line that does not parse
//   ScriptCommand - one parsed line
//   ScriptRunner  - parsing and running
//
// Syntax (one command per line; blank lines and lines starting with '#' are skipped;
// arguments are separated by blanks, and an argument with blanks is written in double
// quotes, with \" and \\ inside):
//   wait <seconds>                       run frames for that much game time
//   wait shown <path> [<max seconds>]    until the object is shown
//   wait tappable <path> [<max seconds>] until a tap on it would reach it
//   wait scene <name> [<max seconds>]    until that scene is loaded
//   wait idle [<max seconds>]            until no server request is in flight or queued
//   tap <path>                           tap the widget at its centre (fails unless it is
//                                        shown, enabled and on top there)
//   type <path> <text>                   type the text into the text input
//   back                                 press the back key
//   restart                              start the game again from its login scene (the
//                                        game's own restart), as closing and opening it
//                                        again on the same device: what it stored stays
//   seed <n>                             restart the game's random source from n and
//                                        the fixed steps' count (so that what a scene
//                                        draws and steps next is always the same)
//   label <path>                         write the label's text to the trace
//   press <finger> <x> <y>               put a finger (0..9) down at a screen pixel
//   move <finger> <x> <y>                move a finger that is down
//   release <finger> [<x> <y>]           lift a finger (where it is, or at the pixel)
//   drag <x0> <y0> <x1> <y1> <seconds>   finger 0 down at (x0, y0), moved evenly to
//                                        (x1, y1) over that much game time (one move per
//                                        frame), and lifted there
//   walk <goal> [<max seconds>]          steer the exploring citizen with the joystick
//                                        (finger 0) along free cells of the stage to the
//                                        goal: box, survivor, event (either), monster or
//                                        entry (the entry door, until the run is over);
//                                        see game/ScriptWalk.h
//   sdk <kind> <setting> <value...>      what an SDK stand-in does next (the list is in
//                                        platform/sdk/Sdks.h), e.g. "sdk ad ready 0",
//                                        "sdk store purchase cancel", "sdk app pause"
// Screen pixels have their origin at the bottom-left corner, y up. Each touch command runs
// the frame its touch arrives in (press, move and release one frame each).
// A wait without a maximum gives up after 30 seconds of game time. A command that fails
// (nothing to tap, a wait that gives up) ends the script with the reason.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiDriver.h"

class Trace;

/// A script line that does not parse; the message names the line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One command of a script.
struct ScriptCommand {
  int m_iLine = 0;
  std::string m_strVerb;
  std::vector<std::string> m_lArgs;
};

class ScriptRunner {
 public:
  /// How a run ended.
  enum class Outcome { Done, Failed, Stopped };

  /// Game seconds a wait without a maximum allows.
  static constexpr double kDefaultWaitSeconds = 30.0;

  /// `frame` runs one frame of `frameDt` seconds (and everything the host does per frame);
  /// `isStopped` tells that the game has ended (the script then stops).
  ScriptRunner(std::function<void()> frame, float frameDt, Trace& trace, std::function<bool()> isStopped);

  /// Parses a whole script; throws ScriptError at the first bad line.
  static std::vector<ScriptCommand> Parse(std::string_view text);
  /// Splits one line into arguments (quotes and escapes as above); throws ScriptError.
  static std::vector<std::string> Tokenize(std::string_view line, int lineNumber);

  /// Runs the commands in order.
  Outcome Run(const std::vector<ScriptCommand>& commands);
  /// Why the last run failed ("line 4: tap ...: not shown").
  const std::string& GetError() const { return m_strError; }

 private:
  /// Runs one command; false (with m_strError set) when it fails.
  bool Execute(const ScriptCommand& command);
  /// Runs frames until `done` holds, at most `seconds` of game time; false when it gives up
  /// or the game stopped.
  bool WaitUntil(const std::function<bool()>& done, double seconds);
  /// Runs whole frames for `seconds` of game time.
  void WaitFor(double seconds);
  bool Fail(const ScriptCommand& command, std::string_view reason);
  /// The touch commands (press, move, release, drag).
  bool ExecuteTouch(const ScriptCommand& command);
  /// The stage walk (walk).
  bool ExecuteWalk(const ScriptCommand& command);

  std::function<void()> m_fnFrame;
  float m_fFrameDt;
  Trace& m_kTrace;
  std::function<bool()> m_fnIsStopped;
  engine::ui::UiDriver m_kDriver;
  std::string m_strError;
};
