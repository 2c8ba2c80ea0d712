// BoardAccessible.h — the board view as a screen reader sees it.
#pragma once

class BoardView;

// Makes the board view's accessible interface (role Canvas; name and description from the view,
// and one child, the board's news) the one Qt gives out for it.
void InstallBoardAccessibility();

// Tells a screen reader to speak the view's news now (BoardView::News): the board's child of role
// Notification is shown anew, and a screen reader speaks a notification when it shows, wherever
// the focus is. (A canvas's name changes are not spoken, nor is a description change, which
// reaches the screen reader without its text.)
void AnnounceBoardNews(BoardView* view);

// Lets go of the view's news child; the view calls it as it goes.
void ForgetBoardNews(BoardView* view);
