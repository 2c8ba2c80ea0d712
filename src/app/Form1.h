// Form1.h — the main window: the panel with its controls, and the board area whose events it
// routes to the game.
#pragma once

#include <QFrame>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/Game.h"
#include "platform/QtCanvas.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TForm1 : public QWidget, private FormPort {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, under the names the game and its tests know them by.
  QFrame* Panel1;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
  std::array<QRadioButton*, 3> RadioButtons;  // RadioButton1 .. RadioButton3
  QPushButton* Button2;
  std::array<QLineEdit*, 8> Edits;  // Edit1 .. Edit8

  const Board& board() const { return game_.board(); }
  // What the board area holds: the last drawing, or the form's colour where a repaint cleared it;
  // in device pixels (its devicePixelRatio maps them to the form's logical pixels). Null until
  // the board is first drawn.
  const QImage& BoardImage() const { return image_; }

  static constexpr int kClientWidth = 900;
  static constexpr int kClientHeight = 500;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void BuildControls();
  void AllocateBackingImage();
  void DescribeForAssistiveTechnology();
  // Runs a handler; an error it lets escape goes to the error display, then the program goes on.
  void Route(const std::function<void()>& handler);
  void FormMouseDown(QMouseEvent* event);

  std::string EditText(int number) const override;
  bool RadioChecked(int number) const override;
  void SetHint(const std::string& caption) override;
  void ShowMessage(const std::string& text) override;
  TCanvas& Canvas() override;
  void ShowDrawing() override;

  QImage image_;
  std::unique_ptr<QtCanvas> canvas_;
  bool showDrawing_ = false;  // the next paint shows the image as drawn, not a system repaint
  Game game_;
};
