// FrontEndCore.h — the one place between the game and a window. A front end (the desktop's
// window, the web page, a test's fake) maps its platform's events in and shows what this core
// tells it through FrontEnd: the board's image, the keyboard cursor's marker, the board in words
// and the message boxes. The game, the keyboard cursor, the narration, the start and end of each
// user event and the rule for held keys live here, once.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/KeyboardCursor.h"
#include "draw/Canvas.h"
#include "play/BoardNarration.h"
#include "play/Game.h"
#include "play/Messages.h"

// The keys the board and the message boxes act on.
enum class Key { Up, Down, Left, Right, Home, End, PageUp, PageDown, Enter, Space, Other };

// How a key-down reached the front end: the key's own press, or the system's auto-repeat while it
// is held. Telling the two apart is the front end's job (its platform knows how).
enum class KeyStroke { Press, Repeat };

// A held key acts once: on its press, never on its repeats. For the board's cut keys and for a
// message box's OK alike.
constexpr bool KeyActs(KeyStroke stroke) { return stroke == KeyStroke::Press; }

// A rectangle of the board area in logical pixels; right and bottom exclusive.
struct LogicalRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Intersects(const LogicalRect& r) const {
    return !Empty() && !r.Empty() && x < r.x + r.width && r.x < x + width && y < r.y + r.height &&
           r.y < y + height;
  }
  friend bool operator==(const LogicalRect&, const LogicalRect&) = default;
};

// The whole board area.
LogicalRect BoardArea();

// The keyboard cursor's marker: a triangle above and one below the row, pointing at the cursor's
// place, clear of the ticks and crosses. Filled where a key can cut, hollow where nothing on the
// thread can be cut (it then stands at the thread's left end).
struct Marker {
  // Its outline, one logical pixel wide, and its fill where it is filled.
  static constexpr TColor kOutline = clBlack;
  static constexpr TColor kFill{176, 0, 176};

  int x = 0, y = 0;  // the logical pixel pointed at
  bool filled = false;
  friend bool operator==(const Marker&, const Marker&) = default;

  struct Point {
    double x, y;
  };
  // The two triangles' corners, in logical coordinates, for an outline one logical pixel wide
  // through the pixel centres: above the row first.
  std::array<std::array<Point, 3>, 2> Triangles() const;
  // Every logical pixel the marker and its outline can touch.
  LogicalRect Area() const;
};

// What the core needs of a front end, and what it tells it to show.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual std::string EditText(int number) const = 0;  // Edit1 .. Edit8
  virtual std::string DecimalSeparator() const = 0;    // the user's, for SET's lengths
  virtual Mode CheckedMode() const = 0;                // the checked mode button
  virtual void SetHint(const std::string& caption) = 0;
  // A box with the text and one OK button; modal on the desktop (returns when it is closed).
  virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;
  // One whole drawing on the board's image: paint sets the pen and the brush it uses.
  virtual void Draw(const std::function<void(TCanvas&)>& paint) = 0;
  // Show what was last drawn.
  virtual void ShowBoard() = 0;
  // The marker moved, appeared or went; the front end shows `now` (nothing when empty).
  virtual void MarkerChanged(const std::optional<Marker>& was,
                             const std::optional<Marker>& now) = 0;
  // The board's name or description changed; `news` says a screen reader should speak it now.
  // Both texts are read from the core (FrontEndCore::BoardName, BoardDescription), and what is
  // to be spoken now, short, from FrontEndCore::BoardNews: the event's cuts (news) or the
  // cursor's new place (not news).
  virtual void BoardTextChanged(bool news) = 0;
};

class FrontEndCore {
 public:
  // Every text the core gives (messages, the board's label) is in the given language, the
  // default's without one.
  explicit FrontEndCore(FrontEnd& screen, Language language = {});

  Language language() const { return language_; }
  // A text of the front end's own (a caption, the rules) in the core's language.
  std::string Text(MessageId id) const { return MessageText(id, {}, language_); }

  // The user's events. Each is one event for the board's spoken text; an error that escapes the
  // game goes to the error display and the program goes on.
  void Set();                // SET
  void Play();               // PLAY
  void Press(int x, int y);  // a press on the board area, in logical pixels
  // A key-down on the board: cursor keys move the cursor, Enter and Space cut at it (once while
  // held). Returns false for a key the board does not take.
  bool BoardKey(Key key, KeyStroke stroke);
  void BoardFocusChanged(bool focused);
  // The window system (or a change of pixel density) cleared these parts of the board's image to
  // the form's colour: the board is drawn again if a game runs, and the marker goes from over
  // what stays cleared.
  void AreaCleared(const std::vector<LogicalRect>& areas);

  const Board& board() const { return game_.board(); }
  // Where the keyboard cursor is, followed up to the board as it stands.
  const KeyboardCursor& Cursor();
  // Where the marker stands for the cursor as it is, shown or not; empty with no threads.
  std::optional<Marker> MarkerAtCursor();
  // The marker as it is to be shown now: only over a drawn board, only while the board has the
  // focus; empty otherwise.
  std::optional<Marker> MarkerNow();
  std::string BoardName() const { return narration_.Name(); }
  std::string BoardDescription();
  // What a screen reader says of the board's last change, short. After an event that cut or set
  // the board up: its cuts, or the threads of a board just set up, and whose turn it is ("You cut
  // thread 1 at 2.68. Computer cut thread 1 at 4.49. Your turn."); after a cursor move, the
  // cursor's place ("Thread 1, piece 2 of 3, at 4.49."). Set before BoardTextChanged is called,
  // and kept until the next call.
  const std::string& BoardNews() const { return news_; }
  // The board in short, for a player arriving at it: whose turn it is and the cursor's place.
  std::string BoardSummary();

 private:
  enum class Event { SetUp, Press };
  void UserEvent(Event event, const std::function<GameOutcome()>& handler);
  // Shows what a handler did, in its order; an error that escaped it goes to the error display.
  void Run(const std::function<GameOutcome()>& handler);
  void CarryOut(const Happening& happening);
  void Show(const BoardDrawing& drawing);
  void Draw(const BoardDrawing& drawing);
  void Tell(const CutMade& cut);
  void Show(const MessageShown& message);
  void Show(const HintChanged& hint) { screen_.SetHint(hint.caption); }
  void SpeakNews();
  void Tell(const std::string& words);
  void FollowMarker();
  // The board on the screen: while a handler's outcome is carried out, the one it last drew
  // (the game's own board may already be further on), else the game's.
  const Board& ShownBoard() const { return shown_ ? *shown_ : game_.board(); }

  FrontEnd& screen_;
  Language language_;
  Game game_;
  KeyboardCursor cursor_;
  bool cursorStale_ = true;  // the board changed since the cursor last followed it
  bool focused_ = false;
  BoardNarration narration_;
  std::string news_;
  bool newsPending_ = false;  // the event under way cut, or set the board up: not yet spoken
  // Where the image shows the form's colour, no board drawn there since: all of it at first.
  std::vector<LogicalRect> cleared_;
  std::optional<Marker> marker_;  // the marker as the front end was last told it
  const Board* shown_ = nullptr;  // the drawing being carried out, if any
};
