// The title's talk viewer (title sub-state 5): a two-item menu, a page of its own, the list of the 17 talks
// (scenario numbers 0..16, labelled with their script's file name) and the playback of one of them.
#pragma once

#include <cstdint>
#include <string>

extern int g_TalkViewerFrame;          // frames in the current mode; wraps to 0 at 100,000
extern int g_TalkViewerMode;           // one of talk_viewer_mode
extern int g_TalkViewerMenuCursor;     // top-menu item, 0..1
extern int g_TalkViewerListIndex;      // list entry, 0..16, in rows of 9
extern uint8_t g_TalkViewerOpen;       // the current entry is opened
extern int g_TalkViewerFade;           // alpha of the opened entry, 0..255
extern float g_TalkViewerScroll;       // scroll of the opened entry in pixels, -1000..0
extern int g_TalkViewerBlink;          // blink phase 0, 1, 2

inline constexpr int kTalkViewerEntries = 17;

// What g_TalkViewerMode holds.
namespace talk_viewer_mode {
inline constexpr int kTopMenu = 0;
inline constexpr int kOwnPage = 1;  // the top menu's second item
inline constexpr int kTalkList = 2;
inline constexpr int kPlayback = 3;
}  // namespace talk_viewer_mode

// The viewer's step, once a frame while it is the title's sub-state.
void UpdateTalkViewer();
// Queues the current mode over the title's art (text in font slot 0); in playback the talk draws itself.
void DrawTalkViewer();
// The label of list entry 0..16: the file name of its scenario's script; empty for any other index.
std::u16string TalkViewerEntryLabel(int index);
// The viewer's globals back to their start values.
void ResetTalkViewer();

// A probe the playback draw calls just before the talk manager draws, so tests can see where in the frame
// the talk is drawn; null (the default, and after ResetTalkViewer) calls nothing.
void SetTalkViewerDrawProbe(void (*probe)());
