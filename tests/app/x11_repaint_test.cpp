// Runs the real window on a real X server. Another X client covers the window and uncovers it,
// unmaps it and maps it again, and reads back from the X server what the board area shows: the
// form's colour where the system repainted it after SET, the board drawn again after PLAY.
// Needs an X server without a window manager (scripts/test.sh starts one); without one it is
// skipped.
#include <xcb/xcb.h>

#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "platform/SystemColours.h"
#include "support/X11TestMain.h"

namespace {

const QRect kBoardArea(0, 0, 800, 500);
const QRect kCovered(100, 50, 400, 300);  // inside the board area, clear of the panel
constexpr uint32_t kMagenta = 0xff00ff;   // the covering window: a colour the board never shows

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// A second client of the same X server, doing what another program or a window manager does.
class OtherClient {
 public:
  OtherClient() {
    int number = 0;
    connection_ = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(connection_)) return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (; number > 0; --number) xcb_screen_next(&screens);
    screen_ = screens.data;
  }
  ~OtherClient() { xcb_disconnect(connection_); }
  bool Connected() const { return screen_ != nullptr; }

  // Returns once the server has handled every request sent so far.
  void Sync() {
    Owned<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr),
        &std::free);
  }

  QPoint OnRoot(xcb_window_t window, QPoint at) {
    Owned<xcb_translate_coordinates_reply_t> reply(
        xcb_translate_coordinates_reply(
            connection_,
            xcb_translate_coordinates(connection_, window, screen_->root, int16_t(at.x()),
                                      int16_t(at.y())),
            nullptr),
        &std::free);
    return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
  }

  // A plain window of one colour over the given area of the root, above every other window.
  xcb_window_t Cover(const QRect& onRoot) {
    const xcb_window_t window = xcb_generate_id(connection_);
    const uint32_t values[] = {kMagenta, 1};  // background pixel, override-redirect
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, int16_t(onRoot.x()),
                      int16_t(onRoot.y()), uint16_t(onRoot.width()), uint16_t(onRoot.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection_, window);
    Sync();
    return window;
  }
  void Destroy(xcb_window_t window) {
    xcb_destroy_window(connection_, window);
    Sync();
  }
  void Unmap(xcb_window_t window) {
    xcb_unmap_window(connection_, window);
    Sync();
  }
  void Map(xcb_window_t window) {
    xcb_map_window(connection_, window);
    Sync();
  }

  // What the X server holds of an area of a window (the root: of the screen), as 0xffRRGGBB
  // pixels; a null image when it cannot be read in that form.
  QImage Grab(xcb_window_t window, const QRect& area) {
    Owned<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(area.x()),
                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
            nullptr),
        &std::free);
    const std::size_t size = std::size_t(area.width()) * std::size_t(area.height()) * 4;
    if (!reply || reply->depth != 24 || !FourBytesPerPixel() ||
        std::size_t(xcb_get_image_data_length(reply.get())) != size)
      return {};
    QImage image(area.size(), QImage::Format_RGB32);
    std::memcpy(image.bits(), xcb_get_image_data(reply.get()), size);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) line[x] |= 0xff000000u;
    }
    return image;
  }

  xcb_window_t Root() const { return screen_->root; }

 private:
  // Depth 24 is stored as 32-bit little-endian pixels: the layout of QImage::Format_RGB32.
  bool FourBytesPerPixel() const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
      if (formats.data->depth == 24) return formats.data->bits_per_pixel == 32;
    return false;
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
};

class NoMessages : public MessagePresenter {
 public:
  void Present(MessageKind, const std::string&, const std::string& text) override {
    QFAIL(qPrintable(QStringLiteral("unexpected message: ") + QString::fromStdString(text)));
  }
};

}  // namespace

class X11RepaintTest : public QObject {
  Q_OBJECT

 private:
  NoMessages messages;
  OtherClient other;
  std::unique_ptr<TForm1> form;
  xcb_window_t window = 0;

  QImage BoardArea() { return other.Grab(window, kBoardArea); }
  // The board area as the form drew it last, in screen pixels.
  QImage Drawn() const {
    QImage image = form->BoardImage().copy(kBoardArea).convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
  }
  static QImage FormColourOver(QImage image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) image.setPixel(x, y, clBtnFace().rgb());
    return image;
  }

  void Set() { QTest::mouseClick(form->Button2, Qt::LeftButton); }
  void Play() {
    form->RadioButtons[2]->setChecked(true);  // two people: no computer move changes the board
    QTest::mouseClick(form->Button1, Qt::LeftButton);
  }

  // The screen shows the board drawn on the given background, as the form drew it.
  void ShowsTheBoardOn(QRgb background) {
    const QImage drawn = Drawn();
    QCOMPARE(drawn.pixel(450, 20), background);
    QCOMPARE(drawn.pixel(200, 142), qRgb(0, 0, 0));  // thread 1's line
    QCOMPARE(drawn.pixel(50, 71), qRgb(255, 0, 0));  // the reference bar
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea(), drawn, 5000);
  }

  // Another window covers part of the board area and goes away again.
  void CoverAndUncover() {
    const QRect onRoot(other.OnRoot(window, kCovered.topLeft()), kCovered.size());
    const xcb_window_t cover = other.Cover(onRoot);
    const QImage seen = other.Grab(other.Root(), onRoot);
    QVERIFY(!seen.isNull());
    QCOMPARE(seen.pixel(0, 0), qRgb(255, 0, 255));
    QCOMPARE(seen.pixel(onRoot.width() - 1, onRoot.height() - 1), qRgb(255, 0, 255));
    other.Destroy(cover);
  }

  // The window is taken off the screen and put back, as when it is minimised and restored.
  void UnmapAndMap() {
    other.Unmap(window);
    QTRY_VERIFY_WITH_TIMEOUT(!form->windowHandle()->isExposed(), 5000);
    other.Map(window);
    QTRY_VERIFY_WITH_TIMEOUT(form->windowHandle()->isExposed(), 5000);
  }

 private slots:
  void initTestCase() {
    QVERIFY2(other.Connected(), "a second connection to the X server failed");
    RegisterFontSubstitutes();
    SetMessagePresenter(&messages);
  }
  void init() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    window = xcb_window_t(form->winId());
    QCOMPARE(form->devicePixelRatioF(), 1.0);  // screen pixels are the board's pixels
    QVERIFY2(!BoardArea().isNull(), "the X server's pixels are not 32-bit true colour");
  }
  void cleanup() { form.reset(); }

  void afterSetAnUncoveredAreaShowsTheFormColour() {
    Set();
    ShowsTheBoardOn(qRgb(255, 255, 255));
    const QImage drawn = BoardArea();
    CoverAndUncover();
    // Only the area that was covered is repainted; the rest still shows the board.
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea(), FormColourOver(drawn, kCovered), 5000);
  }

  void afterSetAMappedWindowShowsTheFormColour() {
    Set();
    ShowsTheBoardOn(qRgb(255, 255, 255));
    UnmapAndMap();
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea(), FormColourOver(Drawn(), kBoardArea), 5000);
  }

  void duringPlayAnUncoveredAreaShowsTheBoardAgain() {
    Set();
    Play();
    ShowsTheBoardOn(qRgb(255, 255, 0));
    const QImage drawn = BoardArea();
    CoverAndUncover();
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea(), drawn, 5000);
  }

  void duringPlayAMappedWindowShowsTheBoardAgain() {
    Set();
    Play();
    ShowsTheBoardOn(qRgb(255, 255, 0));
    const QImage drawn = BoardArea();
    UnmapAndMap();
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea(), drawn, 5000);
  }

  // The cursor's marker shows over a drawn board only: with the board focused after SET, the
  // areas the system repaints come back in the form's colour alone, with no marker on them.
  void afterSetTheFocusedBoardComesBackWithoutTheMarker() {
    Set();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->BoardArea->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(BoardArea() != Drawn(), 5000);  // the marker over the drawn board
    const QRect marker(60, 90, 50, 110);  // around the marker at thread 1's first place
    QVERIFY(BoardArea().copy(marker) != Drawn().copy(marker));
    UnmapAndMap();
    // Restored, the window is active again (a window manager would make it so) and the board
    // has the focus back.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form->BoardArea, 5000);
    QTest::qWait(200);
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea(), FormColourOver(Drawn(), kBoardArea), 5000);
    QVERIFY(Drawn() == FormColourOver(Drawn(), kBoardArea));
  }

  // SET after the system cleared the area draws the whole board again at once.
  void setAfterARepaintDrawsTheWholeBoard() {
    Set();
    CoverAndUncover();
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea().pixel(kCovered.center()), clBtnFace().rgb(), 5000);
    Set();
    ShowsTheBoardOn(qRgb(255, 255, 255));
  }
};

int main(int argc, char* argv[]) { return RunOnAnXServer<X11RepaintTest>(argc, argv); }

#include "x11_repaint_test.moc"
